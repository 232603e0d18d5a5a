// Parameter values as an operator enters them on the two parameter pages and in the teach
// table, each with the word of the parameter block it belongs in, written out here from the
// block's layout: scalar No. n in word n - 1, row r's five teach values, its group and its
// hold value in words 30 + 7r .. 36 + 7r. A test compares what a transfer carries, or what
// the pages show after a load, with these words, never with the program's own packing: a
// control read into the wrong word shows here and nowhere else.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "params/modes.h"
#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace test {

using ParameterWords = std::array<uint16_t, 247>;

inline constexpr int rowWord(int r, int k) { return 30 + 7 * r + k; }

struct ParameterEntry {
    int control;
    int word;
    uint16_t value[2];  // one value per set
};

// Two sets. The small rings cannot all differ within one set, so the sets are chosen such
// that any two controls differ in at least one of them. Neither set warns on loading: no
// COL5, LED mode not OFF, and groups above 4 only with BINARY output.
inline constexpr ParameterEntry kParameterEntries[] = {
    {PARAP1_POWER1, 0, {701, 455}}, {PARAP1_POWER2, 1, {302, 999}},   {PARAP1_AVERAGE, 2, {13, 21}},
    {PARAP1_EVALMODE, 3, {1, 0}},   {PARAP1_INTLIM, 5, {1234, 567}},  {PARAP1_MAXCOLNO, 6, {17, 9}},
    {PARAP1_OUTMODE, 7, {1, 2}},    {PARAP1_TRIGGER, 8, {4, 1}},      {PARAP1_EXTEACH, 9, {0, 2}},
    {PARAP1_CALCMODE, 10, {3, 2}},  {PARAP2_COLORGROUPS, 13, {1, 1}}, {PARAP1_LEDMODE, 14, {2, 0}},
    {PARAP1_GAIN, 15, {5, 6}},      {PARAP1_INTEGRAL, 16, {200, 77}},
};
inline constexpr int kHold255Word = 4;
inline constexpr uint16_t kHold255[2] = {250, 4321};

inline uint16_t teachEntry(int set, int r, int k) {
    return uint16_t((set == 0 ? 1000 : 41000) + 100 * r + k);
}
inline uint16_t groupEntry(int set, int r) { return uint16_t(set == 0 ? r : r % 5); }
inline uint16_t holdEntry(int set, int r) {
    return uint16_t(set == 0 ? 20000 + 11 * r : 60000 - 7 * r);
}

// The spare words, which no page shows: the variables that keep them.
struct SpareWord {
    int word;
    uint16_t* var;
};
inline const SpareWord kSpareWords[] = {
    {11, &velmora::paraFrei12}, {12, &velmora::paraFrei13}, {17, &velmora::paraFrei18},
    {18, &velmora::paraFrei19}, {19, &velmora::paraFrei20}, {20, &velmora::paraFrei21},
    {21, &velmora::paraFrei22}, {22, &velmora::paraFrei23}, {23, &velmora::paraFrei24},
    {24, &velmora::paraFrei25}, {25, &velmora::paraFrei26}, {26, &velmora::paraFrei27},
    {27, &velmora::paraFrei28}, {28, &velmora::paraFrei29}, {29, &velmora::paraFrei30},
};

// Enters set `set` into every parameter control and table cell. External teach comes
// first and the trigger ring follows it, as the operator's choice of it makes it do.
inline void enterParameters(int set) {
    ui::setValue(PARAP1_EXTEACH, set == 0 ? 0 : 2);
    velmora::InitExteach();
    for (const ParameterEntry& e : kParameterEntries) {
        ui::setValue(e.control, e.value[set]);
        if (ui::intValue(e.control) != e.value[set])
            ADD_FAILURE() << "control " << e.control << " refused " << e.value[set];
    }
    ui::setCell(PARAP2_HOLDTABLE, 1, 1, kHold255[set]);
    for (int r = 0; r < 31; ++r) {
        for (int k = 0; k < 5; ++k) ui::setCell(TTP_TABLE, k + 1, r + 1, teachEntry(set, r, k));
        ui::setCell(PARAP2_GROUPTABLE, 1, r + 1, groupEntry(set, r));
        ui::setCell(PARAP2_HOLDTABLE, 1, r + 2, holdEntry(set, r));
    }
}

// The block that set `set` makes, with `spares` in the spare words.
inline ParameterWords enteredWords(int set, const ParameterWords& spares = {}) {
    ParameterWords w{};
    for (const SpareWord& s : kSpareWords) w[s.word] = spares[s.word];
    for (const ParameterEntry& e : kParameterEntries) w[e.word] = e.value[set];
    w[kHold255Word] = kHold255[set];
    for (int r = 0; r < 31; ++r) {
        for (int k = 0; k < 5; ++k) w[rowWord(r, k)] = teachEntry(set, r, k);
        w[rowWord(r, 5)] = groupEntry(set, r);
        w[rowWord(r, 6)] = holdEntry(set, r);
    }
    return w;
}

// What the pages show, control by control and cell by cell, put at the words the layout
// gives them; the spare words from the variables that keep them.
inline ParameterWords shownWords() {
    ParameterWords w{};
    for (const SpareWord& s : kSpareWords) w[s.word] = *s.var;
    for (const ParameterEntry& e : kParameterEntries) w[e.word] = uint16_t(ui::intValue(e.control));
    w[kHold255Word] = uint16_t(ui::cellValue(PARAP2_HOLDTABLE, 1, 1));
    for (int r = 0; r < 31; ++r) {
        for (int k = 0; k < 5; ++k)
            w[rowWord(r, k)] = uint16_t(ui::cellValue(TTP_TABLE, k + 1, r + 1));
        w[rowWord(r, 5)] = uint16_t(ui::cellValue(PARAP2_GROUPTABLE, 1, r + 1));
        w[rowWord(r, 6)] = uint16_t(ui::cellValue(PARAP2_HOLDTABLE, 1, r + 2));
    }
    return w;
}

}  // namespace test

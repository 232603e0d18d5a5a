// Which general words a parameter file may hold only within what their control on the
// parameter pages shows, and how the allowed values are named.
#include "params/param_choices.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

using namespace velmora;

namespace {

using Words = std::array<uint16_t, layout::kParamWords>;

// Every limited word at its largest value the pages show (external teach OFF, so the trigger
// may be external); every other word at its largest number.
Words largest() {
    Words w;
    w.fill(65535);
    const struct {
        int word;
        uint16_t value;
    } limited[] = {{0, 1000}, {1, 1000}, {3, 3},  {7, 2},  {8, 5},   {9, 0},
                   {10, 3},   {13, 1},   {14, 3}, {15, 7}, {16, 250}};
    for (const auto& l : limited) w[l.word] = l.value;
    return w;
}

TEST(ParaChoices, TheFirstWordOutsideItsControlIsFound) {
    const struct {
        const char* what;
        std::initializer_list<std::pair<int, uint16_t>> set;  // word, value
        int found;
    } cases[] = {
        {"all at their largest", {}, -1},
        {"every limited word at 0",
         {{0, 0}, {1, 0}, {3, 0}, {7, 0}, {8, 0}, {10, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}},
         -1},
        {"LED 1 above 1000", {{0, 1001}}, 0},
        {"LED 2 above 1000", {{1, 1001}}, 1},
        {"evaluation mode 7", {{3, 7}}, 3},
        {"output mode 3", {{7, 3}}, 7},
        {"trigger 6", {{8, 6}}, 8},
        {"external teach 3", {{9, 3}}, 9},
        {"calculation mode 9", {{10, 9}}, 10},
        {"colour groups 2", {{13, 2}}, 13},
        {"LED mode 6", {{14, 6}}, 14},
        {"gain 8", {{15, 8}}, 15},
        {"integral 251", {{16, 251}}, 16},
        {"EXT1 with external teach ON", {{8, 2}, {9, 1}}, 8},
        {"EXT4 with external teach STAT1", {{8, 5}, {9, 2}}, 8},
        {"SELF with external teach ON", {{8, 1}, {9, 1}}, -1},
        {"EXT2 beside an external teach out of range", {{8, 3}, {9, 7}}, 9},
        {"two faults: the first in block order", {{15, 9}, {3, 4}}, 3},
        {"MAXCOL-No 45 (limited to 31 on loading)", {{6, 45}}, -1},
    };
    for (const auto& c : cases) {
        Words w = largest();
        for (const auto& [word, value] : c.set) w[word] = value;
        EXPECT_EQ(FindUnshowableParaWord(w.data()), c.found) << c.what;
    }
}

TEST(ParaChoices, AllowedValuesAreNamedAsTheRingsNameThem) {
    Words w = largest();
    const struct {
        int word;
        uint16_t exteach;
        const char* text;
    } cases[] = {
        {0, 0, "0 to 1000"},
        {3, 0, "0 (FIRST HIT), 1 (BEST HIT), 2 (MIN DIST), 3 (COL5)"},
        {7, 0, "0 (DIRECT LO), 1 (BINARY), 2 (DIRECT HI)"},
        {8, 0, "0 (CONT), 1 (SELF), 2 (EXT1), 3 (EXT2), 4 (EXT3), 5 (EXT4)"},
        {8, 2, "0 (CONT), 1 (SELF) while external teach (line 10) is 2 (STAT1)"},
        {9, 0, "0 (OFF), 1 (ON), 2 (STAT1)"},
        {10, 0, "0 (X/Y INT), 1 (s/i M), 2 (X/Y/INT), 3 (s/i/M)"},
        {13, 0, "0 (OFF), 1 (ON)"},
        {14, 0, "0 (DC), 1 (AC), 2 (PULSE), 3 (OFF)"},
        {15, 0, "0 (AMP1), 1 (AMP2), 2 (AMP3), 3 (AMP4), 4 (AMP5), 5 (AMP6), 6 (AMP7), 7 (AMP8)"},
        {16, 0, "0 to 250"},
        {2, 0, ""},  // averaging: any number
    };
    for (const auto& c : cases) {
        w[9] = c.exteach;
        char out[200];
        DescribeParaChoices(c.word, w.data(), out, sizeof out);
        EXPECT_EQ(std::string(out), c.text) << c.word;
    }
    // A short buffer is cut, never overrun.
    char small[12];
    DescribeParaChoices(15, w.data(), small, sizeof small);
    EXPECT_EQ(std::string(small), "0 (AMP1), 1");
}

}  // namespace

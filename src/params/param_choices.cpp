// ---- what the parameter pages can show -------------------------------------------------------
#include "params/param_choices.h"

#include <cstdio>

namespace velmora {

namespace {

// Word numbers of the general parameters with a limited control.
enum : int {
    kPower1 = 0,
    kPower2 = 1,
    kEvalmode = 3,
    kOutmode = 7,
    kTrigger = 8,
    kExteach = 9,
    kCalcmode = 10,
    kColorGroup = 13,
    kLedmode = 14,
    kGain = 15,
    kIntegral = 16,
};

constexpr int kTriggerWithoutExternal = 1;  // SELF: the last mode while external teach is on

const char* const kEvalLabels[] = {"FIRST HIT", "BEST HIT", "MIN DIST", "COL5"};
const char* const kOutLabels[] = {"DIRECT LO", "BINARY", "DIRECT HI"};
const char* const kTriggerLabels[] = {"CONT", "SELF", "EXT1", "EXT2", "EXT3", "EXT4"};
const char* const kExteachLabels[] = {"OFF", "ON", "STAT1"};
const char* const kCalcLabels[] = {"X/Y INT", "s/i M", "X/Y/INT", "s/i/M"};
const char* const kSwitchLabels[] = {"OFF", "ON"};
const char* const kLedLabels[] = {"DC", "AC", "PULSE", "OFF"};
const char* const kGainLabels[] = {"AMP1", "AMP2", "AMP3", "AMP4", "AMP5", "AMP6", "AMP7", "AMP8"};

// A word's control takes 0..max; a ring or switch names each value.
struct Choices {
    int word;
    int max;
    const char* const* labels;  // nullptr: a slider or numeric
};

constexpr Choices kChoices[] = {
    {kPower1, 1000, nullptr},    {kPower2, 1000, nullptr},        {kEvalmode, 3, kEvalLabels},
    {kOutmode, 2, kOutLabels},   {kTrigger, 5, kTriggerLabels},   {kExteach, 2, kExteachLabels},
    {kCalcmode, 3, kCalcLabels}, {kColorGroup, 1, kSwitchLabels}, {kLedmode, 3, kLedLabels},
    {kGain, 7, kGainLabels},     {kIntegral, 250, nullptr},
};

const Choices* choicesOf(int word) {
    for (const Choices& c : kChoices)
        if (c.word == word) return &c;
    return nullptr;
}

// External teach ON or STAT1 takes the trigger input, so the trigger ring loses its external
// modes. (An external-teach word out of its own range is that word's fault.)
bool externalTeachOn(const uint16_t words[]) {
    return words[kExteach] >= 1 && words[kExteach] <= 2;
}

// The largest value of `c` beside the rest of the block.
int maxOf(const Choices& c, const uint16_t words[]) {
    if (c.word == kTrigger && externalTeachOn(words)) return kTriggerWithoutExternal;
    return c.max;
}

}  // namespace

int FindUnshowableParaWord(const uint16_t words[layout::kParamWords]) {
    for (int w = 0; w < layout::kGeneralWords; ++w) {
        const Choices* c = choicesOf(w);
        if (c != nullptr && words[w] > maxOf(*c, words)) return w;
    }
    return -1;
}

void DescribeParaChoices(int word, const uint16_t words[layout::kParamWords], char* out,
                         size_t size) {
    if (size == 0) return;
    out[0] = 0;
    const Choices* c = choicesOf(word);
    if (c == nullptr) return;
    const int max = maxOf(*c, words);
    if (c->labels == nullptr) {
        std::snprintf(out, size, "0 to %d", max);
        return;
    }
    size_t used = 0;
    for (int v = 0; v <= max && used < size; ++v) {
        const int n =
            std::snprintf(out + used, size - used, "%s%d (%s)", v ? ", " : "", v, c->labels[v]);
        if (n < 0) return;
        used += size_t(n);
    }
    if (max != c->max && used < size)  // the trigger beside external teach
        std::snprintf(out + used, size - used, " while external teach (line %d) is %d (%s)",
                      kExteach + 1, words[kExteach], kExteachLabels[words[kExteach]]);
}

}  // namespace velmora

// ---- names of the parameter block's words ---------------------------------------------------
#include "params/param_names.h"

#include <cstdio>

#include "protocol/param_layout.h"

namespace velmora {

namespace {

// An entry's position in kGeneral is its word number, so entries must stay in block order: GAIN is
// entry 15, the same number param_choices.cpp uses for it. An entry out of place would put a wrong
// name in messages.
struct GeneralName {
    // The number in a spare variable's name is one above its word number: paraFrei12 is word 11.
    const char* variable;
    const char* meaning;
    const char* label;  // as the parameter pages call it; nullptr for a word no page shows
};

// The general words in block order.
constexpr GeneralName kGeneral[layout::kGeneralWords] = {
    {"paraPower1", "LED 1 intensity", "POWER 1"},
    {"paraPower2", "LED 2 intensity", "POWER 2"},
    {"paraAverage", "averaging", "AVERAGE"},
    {"paraEvalmode", "evaluation mode", "EVALMODE"},
    {"paraHold255", "hold of the failure state", "the hold of C-No 255"},
    {"paraIntlim", "intensity limit", "INTLIM"},
    {"paraMaxVecNo", "MAXCOL-No", "MAXCOL-No"},
    {"paraOutmode", "output mode", "OUTMODE"},
    {"paraTrigger", "trigger", "TRIGGER"},
    {"paraExteach", "external teach", "EXTEACH"},
    {"paraCalcmode", "calculation mode", "CALCMODE"},
    {"paraFrei12", "spare word 11", nullptr},
    {"paraFrei13", "spare word 12", nullptr},
    {"paraColorGroup", "colour groups", "COLOR GROUPS"},
    {"paraLedmode", "LED mode", "LED MODE"},
    {"paraGain", "amplification", "GAIN"},
    {"paraIntegral", "integral", "INTEGRAL"},
    {"paraFrei18", "spare word 17", nullptr},
    {"paraFrei19", "spare word 18", nullptr},
    {"paraFrei20", "spare word 19", nullptr},
    {"paraFrei21", "spare word 20", nullptr},
    {"paraFrei22", "spare word 21", nullptr},
    {"paraFrei23", "spare word 22", nullptr},
    {"paraFrei24", "spare word 23", nullptr},
    {"paraFrei25", "spare word 24", nullptr},
    {"paraFrei26", "spare word 25", nullptr},
    {"paraFrei27", "spare word 26", nullptr},
    {"paraFrei28", "spare word 27", nullptr},
    {"paraFrei29", "spare word 28", nullptr},
    {"paraFrei30", "spare word 29", nullptr},
};

}  // namespace

const char* ParaWordLabel(int word) {
    if (word < 0 || word >= layout::kGeneralWords) return nullptr;
    // DescribeUnsentChanges skips words whose label is nullptr, so a difference in a spare word is
    // not listed.
    return kGeneral[word].label;
}

// The return value tells only whether the word lies in the block; a name cut to fit `size` still
// returns true.
bool ParaWordVariable(int word, char* out, size_t size) {
    if (word < 0 || word >= layout::kParamWords) {
        std::snprintf(out, size, "word %d", word);
        return false;
    }
    if (word < layout::kGeneralWords) {
        std::snprintf(out, size, "%s", kGeneral[word].variable);
        return true;
    }
    // After the general words the block repeats one group of kRowWords words per row. The quotient
    // is the row and the remainder the place within it, both from 0, so the first word after the
    // general ones is paraTeachTable[0][0].
    const int row = (word - layout::kGeneralWords) / layout::kRowWords;
    const int k = (word - layout::kGeneralWords) % layout::kRowWords;
    // Teach words come first in a row. Whatever is neither a teach word nor the group word is
    // named as the hold, so another kind of row word would need its own branch here.
    if (k < layout::kTeachWords)
        std::snprintf(out, size, "paraTeachTable[%d][%d]", row, k);
    else if (k == layout::kGroupWord)
        std::snprintf(out, size, "paraGroupBuf[%d]", row);
    else
        std::snprintf(out, size, "paraHoldBuf[%d]", row);
    return true;
}

bool DescribeParaWord(int word, char* out, size_t size) {
    char variable[64];
    // Outside the block the buffer already holds the "word N" text, which is passed on as it is:
    // 247 gives "word 247" and false.
    if (!ParaWordVariable(word, variable, sizeof variable)) {
        std::snprintf(out, size, "%s", variable);
        return false;
    }
    if (word < layout::kGeneralWords) {
        std::snprintf(out, size, "%s (%s)", kGeneral[word].meaning, variable);
        return true;
    }
    // The same split as in ParaWordVariable; the two must agree, or the description and the
    // variable in parentheses would name different words.
    const int row = (word - layout::kGeneralWords) / layout::kRowWords;
    const int k = (word - layout::kGeneralWords) % layout::kRowWords;
    // The text counts teach values from 1 but rows from 0, while the variable counts both from 0:
    // paraTeachTable[3][1] reads "row 3 teach value 2".
    if (k < layout::kTeachWords)
        std::snprintf(out, size, "row %d teach value %d (%s)", row, k + 1, variable);
    else if (k == layout::kGroupWord)
        std::snprintf(out, size, "row %d group (%s)", row, variable);
    else
        std::snprintf(out, size, "row %d hold (%s)", row, variable);
    return true;
}

}  // namespace velmora

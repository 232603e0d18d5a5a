// ---- names of the parameter block's words ---------------------------------------------------
#include "params/param_names.h"

#include <cstdio>

#include "protocol/param_layout.h"

namespace velmora {

namespace {

struct GeneralName {
    const char* variable;
    const char* meaning;
};

// The general words in block order.
constexpr GeneralName kGeneral[layout::kGeneralWords] = {
    {"paraPower1", "LED 1 intensity"},
    {"paraPower2", "LED 2 intensity"},
    {"paraAverage", "averaging"},
    {"paraEvalmode", "evaluation mode"},
    {"paraHold255", "hold of the failure state"},
    {"paraIntlim", "intensity limit"},
    {"paraMaxVecNo", "MAXCOL-No"},
    {"paraOutmode", "output mode"},
    {"paraTrigger", "trigger"},
    {"paraExteach", "external teach"},
    {"paraCalcmode", "calculation mode"},
    {"paraFrei12", "spare word 11"},
    {"paraFrei13", "spare word 12"},
    {"paraColorGroup", "colour groups"},
    {"paraLedmode", "LED mode"},
    {"paraGain", "amplification"},
    {"paraIntegral", "integral"},
    {"paraFrei18", "spare word 17"},
    {"paraFrei19", "spare word 18"},
    {"paraFrei20", "spare word 19"},
    {"paraFrei21", "spare word 20"},
    {"paraFrei22", "spare word 21"},
    {"paraFrei23", "spare word 22"},
    {"paraFrei24", "spare word 23"},
    {"paraFrei25", "spare word 24"},
    {"paraFrei26", "spare word 25"},
    {"paraFrei27", "spare word 26"},
    {"paraFrei28", "spare word 27"},
    {"paraFrei29", "spare word 28"},
    {"paraFrei30", "spare word 29"},
};

}  // namespace

bool DescribeParaWord(int word, char* out, size_t size) {
    if (word < 0 || word >= layout::kParamWords) {
        std::snprintf(out, size, "word %d", word);
        return false;
    }
    if (word < layout::kGeneralWords) {
        std::snprintf(out, size, "%s (%s)", kGeneral[word].meaning, kGeneral[word].variable);
        return true;
    }
    const int row = (word - layout::kGeneralWords) / layout::kRowWords;
    const int k = (word - layout::kGeneralWords) % layout::kRowWords;
    if (k < layout::kTeachWords)
        std::snprintf(out, size, "row %d teach value %d (paraTeachTable[%d][%d])", row, k + 1, row,
                      k);
    else if (k == layout::kGroupWord)
        std::snprintf(out, size, "row %d group (paraGroupBuf[%d])", row, row);
    else
        std::snprintf(out, size, "row %d hold (paraHoldBuf[%d])", row, row);
    return true;
}

}  // namespace velmora

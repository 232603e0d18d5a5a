// Names of the parameter block's words, as a comparison prints them.
#include "params/param_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The block is 30 general words, then 31 rows of 7: five teach values, group, hold. The hold of
// row r is word 30 + 7 * r + 6, so row 12 gives 120 and row 30 gives 246, the last word.
TEST(ParamNames, EveryKindOfWordAndTheEdges) {
    const struct {
        int word;
        bool inBlock;
        const char* name;
    } cases[] = {
        {0, true, "LED 1 intensity (paraPower1)"},
        {6, true, "MAXCOL-No (paraMaxVecNo)"},
        {16, true, "integral (paraIntegral)"},
        {29, true, "spare word 29 (paraFrei30)"},
        {30, true, "row 0 teach value 1 (paraTeachTable[0][0])"},
        {34, true, "row 0 teach value 5 (paraTeachTable[0][4])"},
        {35, true, "row 0 group (paraGroupBuf[0])"},
        {36, true, "row 0 hold (paraHoldBuf[0])"},
        {30 + 7 * 12 + 6, true, "row 12 hold (paraHoldBuf[12])"},
        {246, true, "row 30 hold (paraHoldBuf[30])"},
        {247, false, "word 247"},
        {-1, false, "word -1"},
    };
    for (const auto& c : cases) {
        char out[96];
        // A number outside the block returns false but still fills the buffer.
        EXPECT_EQ(velmora::DescribeParaWord(c.word, out, sizeof out), c.inBlock) << c.word;
        EXPECT_EQ(std::string(out), c.name);
    }
    char tiny[8];  // cut, never overrun, always ended
    velmora::DescribeParaWord(36, tiny, sizeof tiny);
    // Seven characters fit beside the terminating zero.
    EXPECT_EQ(std::string(tiny), "row 0 h");
}

}  // namespace

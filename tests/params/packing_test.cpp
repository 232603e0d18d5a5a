// Packing the parameter variables into the 247-word block and back, decoding parameter
// answer frames, and unpacking the data frame.
#include <gtest/gtest.h>

#include <cstring>

#include "params/block.h"
#include "params/variables.h"
#include "protocol/frame.h"

using namespace velmora;

namespace {

uint16_t* const kScalars[30] = {
    &paraPower1,   &paraPower2,     &paraAverage, &paraEvalmode, &paraHold255,  &paraIntlim,
    &paraMaxVecNo, &paraOutmode,    &paraTrigger, &paraExteach,  &paraCalcmode, &paraFrei12,
    &paraFrei13,   &paraColorGroup, &paraLedmode, &paraGain,     &paraIntegral, &paraFrei18,
    &paraFrei19,   &paraFrei20,     &paraFrei21,  &paraFrei22,   &paraFrei23,   &paraFrei24,
    &paraFrei25,   &paraFrei26,     &paraFrei27,  &paraFrei28,   &paraFrei29,   &paraFrei30,
};

class Packing : public ::testing::Test {
protected:
    void SetUp() override {
        ResetParameterVariables();
        std::memset(pp, 0, sizeof pp);
        std::memset(databuf, 0, sizeof databuf);
    }
    // Every variable gets a value of its own: scalar i = 1000 + i (MAXCOL-No stays legal),
    // row r word k = 100 r + k + 1, group 50 + r, hold 3000 + r.
    static void fillDistinct() {
        for (int i = 0; i < 30; ++i) *kScalars[i] = uint16_t(1000 + i);
        paraMaxVecNo = 17;
        for (int r = 0; r < kVectors; ++r) {
            for (int k = 0; k < kTeachWords; ++k) paraTeachTable[r][k] = uint16_t(100 * r + k + 1);
            paraGroupBuf[r] = uint16_t(50 + r);
            paraHoldBuf[r] = uint16_t(3000 + r);
        }
    }
    // A parameter answer frame in pp words 0..17, as the receive step leaves it.
    static void answer(uint16_t order, uint16_t second, std::initializer_list<uint16_t> payload) {
        std::memset(pp, 0, 18 * sizeof pp[0]);
        pp[0] = 0x00AA;
        pp[1] = order;
        pp[2] = second;
        int i = 3;
        for (uint16_t w : payload) pp[i++] = w;
    }
};

TEST_F(Packing, BlockLayoutPutsEveryVariableInItsWord) {
    fillDistinct();
    CopyVarsToPP();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(pp[i], *kScalars[i]) << "word " << i;
    // Row 0: teach values in 30..34, group in 35, hold in 36.
    EXPECT_EQ(pp[30], paraTeachTable[0][0]);
    EXPECT_EQ(pp[34], paraTeachTable[0][4]);
    EXPECT_EQ(pp[35], paraGroupBuf[0]);
    EXPECT_EQ(pp[36], paraHoldBuf[0]);
    // Row 30 is the last record; its hold value is the last word of the block.
    EXPECT_EQ(pp[240], paraTeachTable[30][0]);
    EXPECT_EQ(pp[245], paraGroupBuf[30]);
    EXPECT_EQ(pp[246], paraHoldBuf[30]);
    EXPECT_EQ(pp[246], 3030);
}

TEST_F(Packing, FileRoundTripRestoresEveryVariableSparesIncluded) {
    fillDistinct();
    CopyVarsToPP();
    uint16_t image[kParaBlockWords];
    std::memcpy(image, pp, sizeof image);
    ResetParameterVariables();
    CopyFileParatoVars();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(*kScalars[i], i == 6 ? 17 : 1000 + i) << i;
    for (int r = 0; r < kVectors; ++r) {
        for (int k = 0; k < kTeachWords; ++k) EXPECT_EQ(paraTeachTable[r][k], 100 * r + k + 1);
        EXPECT_EQ(paraGroupBuf[r], 50 + r);
        EXPECT_EQ(paraHoldBuf[r], 3000 + r);
    }
    CopyVarsToPP();  // and packing again gives the same image
    EXPECT_EQ(std::memcmp(image, pp, sizeof image), 0);
}

TEST_F(Packing, MaxColNoIsClampedFromAnswerAndFile) {
    struct Case {
        uint16_t value, expected;
    };
    const Case cases[] = {{40, 31}, {32, 31}, {31, 31}, {30, 30}, {0, 0}, {65535, 31}};
    for (const Case& c : cases) {
        answer(3, 1, {1, 2, 3, 4, 5, 6, c.value, 8, 9, 10, 11, 12, 13, 14, 15});
        CopyPPtoVars();
        EXPECT_EQ(paraMaxVecNo, c.expected) << "answer " << c.value;
        EXPECT_EQ(paraOutmode, 8);  // the words around it are taken as they come

        std::memset(pp, 0, sizeof pp);
        pp[6] = c.value;
        paraMaxVecNo = 99;
        CopyFileParatoVars();
        EXPECT_EQ(paraMaxVecNo, c.expected) << "file " << c.value;
    }
}

TEST_F(Packing, FirstHalfAnswerFillsTheFifteenFirstParameters) {
    fillDistinct();
    answer(3, 1, {500, 501, 4, 1, 7, 100, 6, 1, 2, 0, 3, 77, 78, 1, 2});
    CopyPPtoVars();
    const uint16_t expected[15] = {500, 501, 4, 1, 7, 100, 6, 1, 2, 0, 3, 77, 78, 1, 2};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(*kScalars[i], expected[i]) << i;
    for (int i = 15; i < 30; ++i) EXPECT_EQ(*kScalars[i], 1000 + i) << i;  // second half kept
}

TEST_F(Packing, SecondHalfAnswerLeavesTheFirstHalfAlone) {
    fillDistinct();
    answer(3, 2, {7, 250, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
    CopyPPtoVars();
    for (int i = 0; i < 15; ++i) EXPECT_EQ(*kScalars[i], i == 6 ? 17 : 1000 + i) << i;
    EXPECT_EQ(paraMaxVecNo, 17);
    EXPECT_EQ(paraGain, 7);
    EXPECT_EQ(paraIntegral, 250);
    EXPECT_EQ(paraFrei18, 18);
    EXPECT_EQ(paraFrei30, 30);
}

TEST_F(Packing, RowAnswerFillsItsRowOnly) {
    fillDistinct();
    answer(4, 30, {11, 12, 13, 14, 15, 4, 900});
    CopyPPtoVars();
    const uint16_t row30[5] = {11, 12, 13, 14, 15};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(paraTeachTable[30][k], row30[k]);
    EXPECT_EQ(paraGroupBuf[30], 4);
    EXPECT_EQ(paraHoldBuf[30], 900);
    EXPECT_EQ(paraTeachTable[29][0], 2901);  // its neighbour is untouched
    EXPECT_EQ(paraPower1, 1000);
}

TEST_F(Packing, AnswersThatAreNotParameterAnswersChangeNothing) {
    struct Case {
        const char* what;
        uint16_t header, order, second;
    };
    const Case cases[] = {
        {"request header 0x0055", 0x0055, 3, 1},
        {"no header", 0x0000, 4, 0},
        {"data order 5", 0x00AA, 5, 1},
        {"echo of a write", 0x00AA, 1, 1},
        {"half 0", 0x00AA, 3, 0},
        {"half 3", 0x00AA, 3, 3},
        {"row 31", 0x00AA, 4, 31},
        {"row 65535", 0x00AA, 4, 65535},
    };
    fillDistinct();
    CopyVarsToPP();
    uint16_t before[kParaBlockWords];
    std::memcpy(before, pp, sizeof before);
    for (const Case& c : cases) {
        answer(c.order, c.second, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
        pp[0] = c.header;
        CopyPPtoVars();
        // Packing the variables again gives the image from before.
        CopyVarsToPP();
        EXPECT_EQ(std::memcmp(before, pp, sizeof before), 0) << c.what;
    }
}

TEST_F(Packing, WordsZeroToSeventeenHoldTheLastAnswerUntilTheImageIsRebuilt) {
    fillDistinct();
    answer(4, 30, {11, 12, 13, 14, 15, 4, 900});
    CopyPPtoVars();
    EXPECT_EQ(pp[0], 0x00AA);
    EXPECT_EQ(pp[1], 4);
    EXPECT_EQ(pp[2], 30);
    // A send rebuilds the image first: the current variables travel, not the frame.
    CopyVarsToPP();
    EXPECT_EQ(pp[0], 1000);
    EXPECT_EQ(pp[1], 1001);
    EXPECT_EQ(pp[6], 17);
    EXPECT_EQ(pp[246], 900);
}

TEST_F(Packing, DataFrameWordsBecomeTheDataVariables) {
    for (int i = 0; i < 18; ++i) databuf[i] = uint16_t(0x100 + i);
    databuf[12] = 0xFFFF;  // temperature: unsigned
    databuf[15] = 0xFFFF;  // delta C: signed
    CopyDatatoVars();
    EXPECT_EQ(dataR, 0x102);
    EXPECT_EQ(dataG, 0x103);
    EXPECT_EQ(dataB, 0x104);
    EXPECT_EQ(dataX, 0x105);
    EXPECT_EQ(dataY, 0x106);
    EXPECT_EQ(dataINT, 0x107);
    EXPECT_EQ(dataCOL, 0x108);
    EXPECT_EQ(dataRawR, 0x109);
    EXPECT_EQ(dataRawB, 0x10B);
    EXPECT_EQ(dataTemp, 65535);
    EXPECT_EQ(dataGroup, 0x10D);
    EXPECT_EQ(dataTrigger, 0x10E);
    EXPECT_EQ(dataDeltaC, -1);
    EXPECT_EQ(dataFrei15, 0x110);
    EXPECT_EQ(dataFrei16, 0x111);

    databuf[15] = 0x8000;
    databuf[12] = 0x8000;
    CopyDatatoVars();
    EXPECT_EQ(dataDeltaC, -32768);
    EXPECT_EQ(dataTemp, 32768);
}

// The data frame's bytes as they come off the line, each value word made of its own two
// byte positions, and the variable each position pair must end in.
TEST_F(Packing, DataFrameBytePositionsLandInTheirVariables) {
    struct Case {
        int byte;  // the high byte; the low byte follows
        const char* name;
        int (*read)();
    };
    const Case kCases[] = {
        {4, "red", [] { return int(dataR); }},
        {6, "green", [] { return int(dataG); }},
        {8, "blue", [] { return int(dataB); }},
        {10, "X", [] { return int(dataX); }},
        {12, "Y", [] { return int(dataY); }},
        {14, "INT", [] { return int(dataINT); }},
        {16, "colour", [] { return int(dataCOL); }},
        {18, "raw red", [] { return int(dataRawR); }},
        {20, "raw green", [] { return int(dataRawG); }},
        {22, "raw blue", [] { return int(dataRawB); }},
        {24, "temperature", [] { return int(dataTemp); }},
        {26, "group", [] { return int(dataGroup); }},
        {28, "trigger", [] { return int(dataTrigger); }},
        {30, "delta C", [] { return int(dataDeltaC); }},
        {32, "spare 1", [] { return int(dataFrei15); }},
        {34, "spare 2", [] { return int(dataFrei16); }},
    };
    uint8_t bytes[36];
    for (int i = 0; i < 36; ++i) bytes[i] = uint8_t(i);
    for (int i = 0; i < 18; ++i) databuf[i] = frame::getWord(bytes, i);
    CopyDatatoVars();
    for (const Case& c : kCases) EXPECT_EQ(c.read(), c.byte * 256 + c.byte + 1) << c.name;
}

}  // namespace

// Building requests, copying answers and the echo comparison, on the real link buffers.
#include "link/request.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "link/state.h"
#include "params/block.h"
#include "params/calib_state.h"
#include "protocol/frame.h"

using namespace velmora;

namespace {

// Each request is built over a frame of known leftovers, so a check can tell the words an order
// writes from those it leaves alone. A table row lists the 18 words expected after FillTxBuf, with
// U for a leftover; -1 cannot be mistaken for a 16-bit word. Answers go from szReadBuf into pp and
// databuf, and the echo cases compare an altered copy of the request with szWriteBuf. These
// buffers are globals, so the fixture refills its sources and the frame before each test.
constexpr int U = -1;                // word left as the previous request had it
int P(int i) { return 0x1000 + i; }  // pp word i as the fixture fills it
int R(int i) { return 0x3000 + i; }  // data3rdRoot word i as the fixture fills it
constexpr int kCfRot = 0x0401, kCfGruen = 0x0402, kCfBlau = 0x0403;
constexpr int kRedOff = 0x0011, kGreenOff = 0x0012, kBlueOff = 0x0013;

// Word i of the "previous request" that every case starts from.
uint16_t previousWord(int i) { return uint16_t(0xE000 + i); }

class FrameWords : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kParaBlockWords; ++i) pp[i] = uint16_t(P(i));
        for (int i = 0; i < k3rdRootWords; ++i) data3rdRoot[i] = uint16_t(R(i));
        cfrot = kCfRot, cfgruen = kCfGruen, cfblau = kCfBlau;
        redOffset = kRedOff, greenOffset = kGreenOff, blueOffset = kBlueOff;
        std::memset(szWriteBuf, 0, sizeof szWriteBuf);
        // The leftovers start at 0xE000, away from the values P and R give, so a kept word cannot
        // pass for a copied one.
        for (int i = 0; i < frame::kWords; ++i) frame::putWord(szWriteBuf, i, previousWord(i));
        std::memset(szReadBuf, 0, sizeof szReadBuf);
    }
};

// In kRequests a 9 marks an argument the order must not use. No expected word is 9, so one that
// leaks into the frame fails the case.
struct RequestCase {
    const char* name;
    uint16_t order, start, a, count;
    std::vector<int> words;  // the 18 expected words; U = kept from the previous request
};

// The head, the n copied words and the untouched ones must add up to 18: WriteRow0 has 3 head
// words, 7 from pp and 8 kept.
std::vector<int> seq(std::vector<int> head, int (*f)(int), int first, int n, int untouched = 0) {
    for (int i = 0; i < n; ++i) head.push_back(f(first + i));
    for (int i = 0; i < untouched; ++i) head.push_back(U);
    return head;
}
std::vector<int> justWord2(int order, int w2) {
    std::vector<int> v{0x55, order, w2};
    v.resize(18, U);
    return v;
}
std::vector<int> filler(int order) { return seq({0x55, order}, P, 0, 16); }

// The cases pin down where an order reads. Order 1 takes 15 pp words, from 0 for start 1 and from
// 15 for start 2. Order 2 takes 7 words from 30 + 7 * start, so row 30 begins at 240. Order 182
// takes count words of data3rdRoot from start, sends a and count in words 2 and 3, and keeps what
// lies behind a short block.
const RequestCase kRequests[] = {
    {"WriteFirstHalf", 1, 1, 0, 0, seq({0x55, 1, 1}, P, 0, 15)},
    {"WriteSecondHalf", 1, 2, 0, 0, seq({0x55, 1, 2}, P, 15, 15)},
    {"WriteRow0", 2, 0, 0, 0, seq({0x55, 2, 0}, P, 30, 7, 8)},
    {"WriteRow30", 2, 30, 0, 0, seq({0x55, 2, 30}, P, 240, 7, 8)},
    {"ReadHalf", 3, 2, 9, 9, justWord2(3, 2)},
    {"ReadRow", 4, 17, 9, 9, justWord2(4, 17)},
    {"AutoSendOn", 50, 1, 9, 9, justWord2(50, 1)},
    {"ChangeBaud", 190, 2, 9, 9, justWord2(190, 2)},
    {"CalibFactors", 30, 9, 9, 9,
     [] {
         std::vector<int> v{0x55, 30, kCfRot, kCfGruen, kCfBlau};
         v.resize(18, U);
         return v;
     }()},
    {"Offsets", 31, 9, 9, 9,
     [] {
         std::vector<int> v{0x55, 31, kRedOff, kGreenOff, kBlueOff};
         v.resize(18, U);
         return v;
     }()},
    {"RootTableStart", 180, 9, 5888, 9, justWord2(180, 5888)},
    {"RootBlockFull", 182, 28, 5916, 14, seq({0x55, 182, 5916, 14}, R, 28, 14)},
    {"RootBlockLast", 182, 252, 6140, 4, seq({0x55, 182, 6140, 4}, R, 252, 4, 10)},
    {"RootBlockEmpty", 182, 0, 6000, 0, seq({0x55, 182, 6000, 0}, R, 0, 0, 14)},
    {"DataFrame", 5, 9, 9, 9, filler(5)},
    {"StoreEeprom", 6, 9, 9, 9, filler(6)},
    {"Identify", 7, 9, 9, 9, filler(7)},
    {"ReadEeprom", 8, 9, 9, 9, filler(8)},
    {"ReadCalib", 32, 9, 9, 9, filler(32)},
    {"DetectOffsets", 35, 9, 9, 9, filler(35)},
    // Arguments no caller passes: the request stays inside the frame and its sources.
    {"RowPastTableGivesZeros", 2, 31, 0, 0,
     [] {
         // Row 31 would begin at pp word 30 + 7 * 31 = 247. Its seven words are still written, as
         // zeros, and words 10 to 17 are kept.
         std::vector<int> v{0x55, 2, 31, 0, 0, 0, 0, 0, 0, 0};
         v.resize(18, U);
         return v;
     }()},
    {"RootBlockTooLongIsCut", 182, 0, 5888, 20, seq({0x55, 182, 5888, 20}, R, 0, 14)},
    {"RootBlockPastTableGivesZeros", 182, 250, 6138, 14,
     [] {
         // Only words 250 to 255 come from the table, so 6 values are followed by 8 zeros. They
         // are zeros and not U because all 14 words asked for are written.
         std::vector<int> v = seq({0x55, 182, 6138, 14}, R, 250, 6);
         v.resize(18, 0);
         return v;
     }()},
};

class FillTxBufTable : public FrameWords, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(FillTxBufTable, WritesExactlyTheWordsOfItsOrder) {
    const RequestCase& c = GetParam();
    ASSERT_EQ(c.words.size(), 18u);
    unsigned char behind[kLinkBufSize - frame::kBytes];
    std::memcpy(behind, szWriteBuf + frame::kBytes, sizeof behind);

    FillTxBuf(c.order, c.start, c.a, c.count);

    for (int i = 0; i < frame::kWords; ++i) {
        const int want = c.words[i] == U ? previousWord(i) : c.words[i];
        EXPECT_EQ(frame::getWord(szWriteBuf, i), want) << "word " << i;
    }
    EXPECT_EQ(std::memcmp(behind, szWriteBuf + frame::kBytes, sizeof behind), 0)
        << "wrote behind the frame";
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, FillTxBufTable, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameWords, RequestBytesGoHighByteFirst) {
    FillTxBuf(3, 1, 0, 0);
    const unsigned char readHalf1[] = {0x00, 0x55, 0x00, 0x03, 0x00, 0x01};
    EXPECT_EQ(std::memcmp(szWriteBuf, readHalf1, sizeof readHalf1), 0);

    FillTxBuf(190, 2, 0, 0);
    const unsigned char baudTo2[] = {0x00, 0x55, 0x00, 0xBE, 0x00, 0x02};
    EXPECT_EQ(std::memcmp(szWriteBuf, baudTo2, sizeof baudTo2), 0);

    // Only the first 3 words count here: from byte 6 on, these zeros differ from the leftovers in
    // szWriteBuf, and that must not matter.
    const unsigned char echo[frame::kBytes] = {0x00, 0xAA, 0x00, 0xBE, 0x00, 0x02};
    EXPECT_TRUE(IsEchoOf(echo, szWriteBuf, 3));
}

TEST_F(FrameWords, RowRequestKeepsTheTailOfThePreviousRequest) {
    FillTxBuf(1, 2, 0, 0);  // words 3..17 = pp 15..29
    // This request writes words 0 to 9 only, so word 10 still holds pp word 22 from the one
    // before.
    FillTxBuf(2, 30, 0, 0);
    for (int i = 3; i <= 9; ++i) EXPECT_EQ(frame::getWord(szWriteBuf, i), P(240 + i - 3));
    for (int i = 10; i <= 17; ++i) EXPECT_EQ(frame::getWord(szWriteBuf, i), P(15 + i - 3));
}

TEST_F(FrameWords, AnswerWordsGoToParameterBlockAndDataBuffer) {
    // Every byte differs from its neighbours, so swapped or shifted bytes show: word 0 must be
    // 0x8081 and word 17 0xA2A3.
    for (int i = 0; i < frame::kBytes; ++i) szReadBuf[i] = uint8_t(0x80 + i);
    szReadBuf[frame::kBytes] = 0x77;  // a surplus byte is not a word of the answer

    GetRxBufPara();
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(pp[i], uint16_t(((0x80 + 2 * i) << 8) | (0x81 + 2 * i))) << "pp " << i;
    EXPECT_EQ(pp[18], P(18));  // the rest of the block is left alone

    std::memset(databuf, 0, sizeof databuf);
    GetRxBufData();
    EXPECT_EQ(databuf[0], 0x8081);
    EXPECT_EQ(databuf[17], 0xA2A3);
}

struct EchoCase {
    const char* name;
    int32_t len;
    int changedByte;  // -1: none
    unsigned char header0, header1;
    bool good;
};

// A length of n words covers bytes 0 to 2n - 1: with 9, a change in byte 17 counts and one in byte
// 18 does not. Two negative lengths come with a change in byte 3 that must go unnoticed. In 32
// bits, twice -0x40000001 would wrap to 0x7FFFFFFE, far more than a frame.
const EchoCase kEchoes[] = {
    {"FullEcho", 18, -1, 0x00, 0xAA, true},
    {"ReflectedRequest", 18, -1, 0x00, 0x55, false},
    {"HighHeaderByteSet", 18, -1, 0x01, 0xAA, false},
    {"LastByteDiffers", 18, 35, 0x00, 0xAA, false},
    {"OrderDiffers", 2, 3, 0x00, 0xAA, false},
    {"LastComparedByteDiffers", 9, 17, 0x00, 0xAA, false},
    {"ByteBehindComparedWordsDiffers", 9, 18, 0x00, 0xAA, true},
    {"OnlyOrderCompared", 2, 4, 0x00, 0xAA, true},
    // A length below the frame compares the header alone; twice it must not wrap around.
    {"NegativeLenHeaderOnly", -0x40000001, 3, 0x00, 0xAA, true},
    {"MostNegativeLenHeaderOnly", INT32_MIN, 3, 0x00, 0xAA, true},
    {"NegativeLenBadHeader", -1, -1, 0x00, 0x55, false},
};

class EchoTable : public FrameWords, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(EchoTable, ComparesHeaderAndTheFirstLenWords) {
    const EchoCase& c = GetParam();
    FillTxBuf(1, 1, 0, 0);
    std::memcpy(szReadBuf, szWriteBuf, frame::kBytes);
    szReadBuf[0] = c.header0;
    szReadBuf[1] = c.header1;
    if (c.changedByte >= 0) szReadBuf[c.changedByte] ^= 0x01;
    EXPECT_EQ(IsEchoOf(szReadBuf, szWriteBuf, c.len), c.good);
}

INSTANTIATE_TEST_SUITE_P(Echoes, EchoTable, ::testing::ValuesIn(kEchoes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

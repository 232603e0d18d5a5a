// Cutting the sensor's own frames out of the bytes as they arrive.
#include "recorder/frame_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "data_frames.h"

using namespace velmora;
using test::Bytes;
using test::cat;
using test::dataFrame;

namespace {

Bytes damagedHeader(uint16_t red) {
    Bytes f = dataFrame(red);
    f[1] ^= 0xFF;
    return f;
}

// Feeds `stream` in the given piece sizes (the rest in one last piece) and collects the
// red words of the frames it hands out after each piece.
std::vector<int> reds(const Bytes& bytes, std::vector<int> pieces, FrameStream& s) {
    std::vector<int> out;
    size_t at = 0;
    pieces.push_back(int(bytes.size()));
    for (int n : pieces) {
        const size_t take = std::min(bytes.size() - at, size_t(n));
        s.push(bytes.data() + at, int(take));
        at += take;
        uint8_t f[frame::kBytes];
        while (s.next(f)) out.push_back(frame::getWord(f, 2));
        if (at == bytes.size()) break;
    }
    return out;
}

TEST(FrameStream, EveryWholeFrameOnceInOrderWhateverThePieces) {
    const Bytes three = cat({dataFrame(1), dataFrame(2), dataFrame(3)});
    struct Case {
        const char* name;
        std::vector<int> pieces;
    };
    const Case cases[] = {
        {"all at once", {}},
        {"byte by byte", std::vector<int>(108, 1)},
        {"two and a half, then the rest", {90}},
        {"split inside the header", {37}},
        {"uneven", {5, 40, 1, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameStream s;
        EXPECT_EQ(reds(three, c.pieces, s), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(s.pending(), 0);
        EXPECT_EQ(s.dropped(), 0u);
    }
}

TEST(FrameStream, PartialFrameWaitsForItsRest) {
    FrameStream s;
    const Bytes f = dataFrame(9);
    s.push(f.data(), 20);
    uint8_t out[frame::kBytes];
    EXPECT_FALSE(s.next(out));
    EXPECT_EQ(s.pending(), 20);
    s.push(f.data() + 20, 16);
    ASSERT_TRUE(s.next(out));
    EXPECT_EQ(frame::getWord(out, 2), 9);
}

TEST(FrameStream, DamagedAndStrayBytesCostOnlyThemselves) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<int> expected;
        uint64_t dropped;
    };
    const Case cases[] = {
        // A whole frame without the answer word is dropped whole; its neighbours stay.
        {"damaged header",
         cat({dataFrame(1), damagedHeader(2), dataFrame(3), dataFrame(4)}),
         {1, 3, 4},
         36},
        // Bytes between frames: the stream finds the next frame's start again.
        {"stray bytes",
         cat({dataFrame(1), Bytes{0x13, 0x37, 0x00}, dataFrame(2), dataFrame(3)}),
         {1, 2, 3},
         3},
        // Garbage before the first frame, with a lone 0x00 that could begin a header.
        {"leading garbage",
         cat({Bytes{0xAA, 0x00, 0x12, 0x00}, dataFrame(5), dataFrame(6)}),
         {5, 6},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::vector<int> pieces : {std::vector<int>{}, std::vector<int>(200, 1)}) {
            FrameStream s;
            EXPECT_EQ(reds(c.bytes, pieces, s), c.expected);
            EXPECT_EQ(s.dropped(), c.dropped);
        }
    }
}

// Two frames in a row without the answer word put the stream out of step; the whole frame
// behind them comes out as soon as it is here, even when nothing follows it (the sensor
// sends at trigger events, and the operator may stop before the next one).
TEST(FrameStream, WholeFrameAfterTwoDamagedHeadersIsNotHeldBack) {
    const Bytes bytes = cat({dataFrame(1), damagedHeader(2), damagedHeader(3), dataFrame(4)});
    for (std::vector<int> pieces :
         {std::vector<int>{108}, std::vector<int>{110}, std::vector<int>(144, 1)}) {
        FrameStream s;
        EXPECT_EQ(reds(bytes, pieces, s), (std::vector<int>{1, 4}));
        EXPECT_EQ(s.pending(), 0);
        EXPECT_EQ(s.dropped(), 72u);
    }
}

// A frame cut short (a byte lost on the way) is not completed from the next one, when
// the frames behind it show where it ended.
TEST(FrameStream, ShortFrameIsNotCompletedFromTheNext) {
    const Bytes f2 = dataFrame(2);
    const Bytes bytes =
        cat({dataFrame(1), Bytes(f2.begin(), f2.end() - 1), dataFrame(3), dataFrame(4)});
    for (std::vector<int> pieces : {std::vector<int>{}, std::vector<int>{36, 72}}) {
        FrameStream s;
        EXPECT_EQ(reds(bytes, pieces, s), (std::vector<int>{1, 3, 4}));
        EXPECT_EQ(s.dropped(), 35u);
    }
}

// A payload word of 0x00AA inside a frame is no reason to doubt the frame.
TEST(FrameStream, AnswerWordInsideAFrameIsPayload) {
    Bytes f1 = dataFrame(1);
    frame::putWord(f1.data(), 5, frame::kAnswer);
    const Bytes bytes = cat({f1, Bytes{0x77, 0x77}, dataFrame(2), dataFrame(3)});
    for (std::vector<int> pieces : {std::vector<int>{}, std::vector<int>(200, 1)}) {
        FrameStream s;
        EXPECT_EQ(reds(bytes, pieces, s), (std::vector<int>{1, 2, 3}));
    }
}

// More than the stream holds at once is cut at its capacity and counted, never written
// past its end.
TEST(FrameStream, OverflowIsCountedNotStored) {
    FrameStream s;
    Bytes lots;
    for (int i = 0; i < 70; ++i) {
        const Bytes f = dataFrame(uint16_t(i));
        lots.insert(lots.end(), f.begin(), f.end());
    }
    s.push(lots.data(), int(lots.size()));  // 2520 bytes into 2048
    EXPECT_EQ(s.dropped(), uint64_t(lots.size() - FrameStream::kCapacity));
    int n = 0;
    uint8_t out[frame::kBytes];
    while (s.next(out)) EXPECT_EQ(frame::getWord(out, 2), n++);
    EXPECT_EQ(n, FrameStream::kCapacity / frame::kBytes);  // 56 whole frames
}

}  // namespace

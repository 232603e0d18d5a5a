// Cutting the sensor's own frames out of the bytes as they arrive.
#include "recorder/frame_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data_frames.h"
#include "protocol/data_frame.h"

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

// A stream fed as the recording loop feeds it: bytes read at a time, looks that find
// nothing, and whatever frames it hands out in between.
struct Feed {
    FrameStream s;
    double now = 100.0;
    std::vector<Bytes> out;

    Feed() { s.clear(now); }
    void take() {
        uint8_t f[frame::kBytes];
        while (s.next(f)) out.emplace_back(f, f + frame::kBytes);
    }
    // Bytes that came in one read, soon after the last.
    void arrive(const Bytes& b) {
        now += 0.001;
        s.push(b.data(), int(b.size()), now);
        take();
    }
    // A look that finds nothing, one pause after the last bytes.
    void pause() {
        now += 0.1;
        s.look(now);
        take();
    }
    std::vector<int> reds() const {
        std::vector<int> r;
        for (const Bytes& f : out) r.push_back(frame::getWord(f.data(), 2));
        return r;
    }
};

// How the bytes reach the stream.
enum class Arrival {
    Paused,      // each piece on its own, a pause after it: the sensor's own pace
    Together,    // everything in one read, then a pause
    ByteByByte,  // one byte a read, nothing seen in between, then a pause
};
const Arrival kArrivals[] = {Arrival::Paused, Arrival::Together, Arrival::ByteByByte};

const char* arrivalName(Arrival a) {
    return a == Arrival::Paused ? "paused" : a == Arrival::Together ? "together" : "byte by byte";
}

// The recording starts in silence: the loop looks before the sensor's first frame is here.
void feed(Feed& f, const std::vector<Bytes>& pieces, Arrival a) {
    f.pause();
    const Bytes all = [&] {
        Bytes b;
        for (const Bytes& p : pieces) b.insert(b.end(), p.begin(), p.end());
        return b;
    }();
    if (a == Arrival::Paused) {
        for (const Bytes& p : pieces) f.arrive(p), f.pause();
        return;
    }
    if (a == Arrival::Together) {
        f.arrive(all);
    } else {
        for (uint8_t b : all) f.arrive(Bytes{b});
    }
    f.pause();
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
        Feed f;
        size_t at = 0;
        for (int n : c.pieces) {
            f.arrive(Bytes(three.begin() + long(at), three.begin() + long(at + size_t(n))));
            at += size_t(n);
        }
        f.arrive(Bytes(three.begin() + long(at), three.end()));
        // The last frame is followed by nothing: it comes out once the pause shows its end.
        EXPECT_EQ(f.reds(), (std::vector<int>{1, 2}));
        f.pause();
        EXPECT_EQ(f.reds(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(f.s.pending(), 0);
        EXPECT_EQ(f.s.dropped(), 0u);
        EXPECT_EQ(f.s.rejected(), 0u);
    }
}

// A frame the sensor sent alone, at a trigger event: out as soon as the pause behind it
// is seen, not held until the next one. A part of a frame waits for its rest.
TEST(FrameStream, LoneFrameComesOutAtThePauseBehindIt) {
    Feed f;
    const Bytes one = dataFrame(9);
    f.arrive(Bytes(one.begin(), one.begin() + 20));
    f.s.look(f.now + FrameStream::kPause / 2);
    f.take();
    EXPECT_TRUE(f.out.empty());
    EXPECT_GT(f.s.settlesAt(), f.now);
    f.arrive(Bytes(one.begin() + 20, one.end()));
    EXPECT_TRUE(f.out.empty());
    f.pause();
    EXPECT_EQ(f.reds(), (std::vector<int>{9}));
    EXPECT_LT(f.s.settlesAt(), 0.0);
}

// Damage costs the damaged frame, and at most its neighbour where the bytes cannot say
// which of the two it hit; with the sensor's pauses seen, the neighbour is kept.
TEST(FrameStream, DamagedAndStrayBytesCostOnlyTheirFrames) {
    Bytes f2 = dataFrame(2);
    Bytes payloadHeader = dataFrame(1);
    frame::putWord(payloadHeader.data(), 5, frame::kAnswer);  // 0x00AA inside: payload
    struct Case {
        const char* name;
        std::vector<Bytes> pieces;
        std::vector<int> paused, together;  // red words handed out
    };
    const Case cases[] = {
        {"damaged header",
         {dataFrame(1), damagedHeader(2), dataFrame(3), dataFrame(4)},
         {1, 3, 4},
         {1, 3, 4}},
        {"damaged header, between two frames in step",
         {cat({dataFrame(1), dataFrame(2)}), damagedHeader(3), dataFrame(4)},
         {1, 2, 4},
         {1, 2, 4}},
        {"two damaged headers in a row",
         {dataFrame(1), damagedHeader(2), damagedHeader(3), dataFrame(4)},
         {1, 4},
         {1, 4}},
        {"stray bytes between frames",
         {dataFrame(1), Bytes{0x13, 0x37, 0x00}, dataFrame(2), dataFrame(3)},
         {1, 2, 3},
         {2, 3}},
        {"leading garbage, with a lone 0x00",
         {Bytes{0xAA, 0x00, 0x12, 0x00}, dataFrame(5), dataFrame(6)},
         {5, 6},
         {5, 6}},
        {"a frame one byte short",
         {dataFrame(1), Bytes(f2.begin(), f2.end() - 1), dataFrame(3), dataFrame(4)},
         {1, 3, 4},
         {1, 3, 4}},
        {"the answer word inside a frame",
         {payloadHeader, Bytes{0x77, 0x77}, dataFrame(2), dataFrame(3)},
         {1, 2, 3},
         {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Arrival a : kArrivals) {
            SCOPED_TRACE(arrivalName(a));
            Feed f;
            feed(f, c.pieces, a);
            EXPECT_EQ(f.reds(), a == Arrival::Paused ? c.paused : c.together);
            EXPECT_EQ(f.s.pending(), 0);
            EXPECT_GE(f.s.rejected(), 1u);
        }
    }
}

// The frames of a colour whose data word holds 0x00AA in every frame, one of them with a
// byte lost or added on the line, at every position: no frame is handed out that the sensor
// did not send, and the damaged frame and at most one neighbour are lost.
struct Scene {
    const char* name;
    uint16_t words[16];  // words 2..17
};
const Scene kScenes[] = {
    {"bright", {2000, 1800, 1600, 1500, 1300, 1800, 3, 2100, 1900, 1700, 31, 3, 0, 12, 0, 0}},
    // Dark: red, green and blue at 0, so 0x00AA in blue puts two zero words in front of a
    // false answer word, and what follows it passes for a frame as well.
    {"dark", {0, 0, 0, 0, 0, 30, 255, 12, 15, 9, 31, 255, 0, 0xFFFF, 0, 0}},
};

Bytes sceneFrame(const Scene& sc, int dataWord, int n) {
    Bytes f(frame::kBytes, 0);
    frame::putWord(f.data(), 0, frame::kAnswer);
    frame::putWord(f.data(), 1, 5);
    for (int w = 2; w < frame::kWords; ++w) frame::putWord(f.data(), w, sc.words[w - 2]);
    frame::putWord(f.data(), dataWord, frame::kAnswer);
    // Tell the frames apart by a word other than the one that holds 0x00AA.
    const int tag = dataWord == frame::data::kTemp ? frame::data::kRawRed : frame::data::kTemp;
    frame::putWord(f.data(), tag, uint16_t(frame::getWord(f.data(), tag) + n));
    return f;
}

std::string hex(const Bytes& b) {
    std::string s;
    char t[4];
    for (uint8_t x : b) std::snprintf(t, sizeof t, "%02X ", x), s += t;
    return s;
}

TEST(FrameStream, ByteLostOrAddedNeverMakesAFrameTheSensorDidNotSend) {
    // The data words that can hold 170: not the colour number, the group or the spares.
    const int dataWords[] = {2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15};
    constexpr int kFrames = 6, kDamaged = 2;
    struct Damage {
        int pos;
        int inserted;  // -1: the byte at pos is lost; else this byte goes in before pos
    };
    std::vector<Damage> damages;
    for (int p = 0; p < frame::kBytes; ++p) damages.push_back({p, -1});
    for (int p = 0; p <= frame::kBytes; ++p)
        for (int v : {0x00, 0xAA, 0x37}) damages.push_back({p, v});

    int cases = 0, lostNeighbours = 0;
    for (const Scene& sc : kScenes)
        for (int w : dataWords)
            for (const Damage& d : damages)
                for (Arrival a : kArrivals) {
                    std::vector<Bytes> sent, pieces;
                    for (int i = 0; i < kFrames; ++i) sent.push_back(sceneFrame(sc, w, i));
                    pieces = sent;
                    Bytes& bad = pieces[kDamaged];
                    if (d.inserted < 0)
                        bad.erase(bad.begin() + d.pos);
                    else
                        bad.insert(bad.begin() + d.pos, uint8_t(d.inserted));
                    Feed f;
                    feed(f, pieces, a);
                    ++cases;
                    const std::string where =
                        std::string(sc.name) + ", 0x00AA in word " + std::to_string(w) +
                        (d.inserted < 0 ? ", byte lost at " : ", byte added at ") +
                        std::to_string(d.pos) + ", " + arrivalName(a);
                    // Each frame handed out is one the sensor sent, in order, once.
                    std::vector<int> kept;
                    for (const Bytes& o : f.out) {
                        const auto it = std::find(sent.begin(), sent.end(), o);
                        ASSERT_NE(it, sent.end())
                            << where << ": a frame the sensor never sent: " << hex(o) << " after "
                            << kept.size();
                        const int i = int(it - sent.begin());
                        ASSERT_TRUE(kept.empty() || i > kept.back()) << where;
                        kept.push_back(i);
                    }
                    std::vector<int> lost;
                    for (int i = 0; i < kFrames; ++i)
                        if (std::find(kept.begin(), kept.end(), i) == kept.end()) lost.push_back(i);
                    ASSERT_LE(lost.size(), 2u) << where;
                    for (int i : lost)
                        ASSERT_TRUE(i >= kDamaged - 1 && i <= kDamaged + 1) << where << ": " << i;
                    if (lost.size() == 2) {
                        ASSERT_TRUE(lost[0] == kDamaged || lost[1] == kDamaged) << where;
                        ++lostNeighbours;
                        ASSERT_NE(a, Arrival::Paused) << where << ": the pauses show the end";
                    }
                    ASSERT_GE(f.s.rejected(), uint32_t(lost.size())) << where;
                    ASSERT_EQ(f.s.pending(), 0) << where;
                }
    EXPECT_GT(cases, 0);
    std::printf("%d of %d cases lost a neighbour\n", lostNeighbours, cases);
    // The neighbour goes only where the bytes cannot tell: it is the exception.
    EXPECT_LT(lostNeighbours, cases / 4);
}

// Joining a sensor that is already sending, at any byte of a frame, with nothing seen of
// a pause: the frames of a colour that makes false answer words plausible are dropped
// rather than cut at the wrong place, and frames come again from the first pause seen.
TEST(FrameStream, JoinedMidFrameNeverCutsAtAFalseAnswerWord) {
    for (const Scene& sc : kScenes)
        for (int w : {4, 6, 10})
            for (int start = 1; start < frame::kBytes; ++start)
                for (Arrival a : {Arrival::Together, Arrival::ByteByByte}) {
                    SCOPED_TRACE(std::string(sc.name) + ", word " + std::to_string(w) +
                                 ", from byte " + std::to_string(start) + ", " + arrivalName(a));
                    std::vector<Bytes> sent;
                    Bytes bytes;
                    for (int i = 0; i < 8; ++i) {
                        sent.push_back(sceneFrame(sc, w, i));
                        bytes.insert(bytes.end(), sent.back().begin(), sent.back().end());
                    }
                    Feed f;
                    const Bytes joined(bytes.begin() + start, bytes.end());
                    if (a == Arrival::Together)
                        f.arrive(joined);
                    else
                        for (uint8_t b : joined) f.arrive(Bytes{b});
                    f.pause();
                    const Bytes next = sceneFrame(sc, w, 8);
                    f.arrive(next);
                    f.pause();
                    sent.push_back(next);
                    for (const Bytes& o : f.out)
                        ASSERT_NE(std::find(sent.begin() + 1, sent.end(), o), sent.end()) << hex(o);
                    ASSERT_FALSE(f.out.empty());
                    EXPECT_EQ(f.out.back(), next);
                }
}

// A stream that ends while a frame is still arriving drops and counts it.
TEST(FrameStream, FinishCountsWhatIsHeld) {
    Feed f;
    const Bytes one = dataFrame(4);
    f.arrive(dataFrame(3));
    f.pause();
    f.arrive(Bytes(one.begin(), one.begin() + 30));
    EXPECT_EQ(f.reds(), (std::vector<int>{3}));
    f.s.finish();
    EXPECT_EQ(f.s.pending(), 0);
    EXPECT_EQ(f.s.dropped(), 30u);
    EXPECT_EQ(f.s.rejected(), 1u);
}

// More than the stream holds at once is cut at its capacity and counted, never written
// past its end.
TEST(FrameStream, OverflowIsCountedNotStored) {
    Feed f;
    Bytes lots;
    for (int i = 0; i < 70; ++i) {
        const Bytes fr = dataFrame(uint16_t(i));
        lots.insert(lots.end(), fr.begin(), fr.end());
    }
    f.s.push(lots.data(), int(lots.size()), f.now);  // 2520 bytes into 2048
    EXPECT_EQ(f.s.dropped(), uint64_t(lots.size() - FrameStream::kCapacity));
    f.pause();
    int n = 0;
    for (int red : f.reds()) EXPECT_EQ(red, n++);
    EXPECT_EQ(n, FrameStream::kCapacity / frame::kBytes);  // 56 whole frames
}

}  // namespace

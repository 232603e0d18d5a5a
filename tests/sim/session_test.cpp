// Framing of requests: sync search, fixed length, idle gap, and what bad input does.
#include "core/session.h"

#include <gtest/gtest.h>

#include "frames.h"

namespace vsim {
namespace {

using test::Bytes;
using test::echoOf;
using test::request;

// Times are plain numbers handed to the session, so a test can let an idle gap pass without
// sleeping.
class Framing : public ::testing::Test {
protected:
    // Feeds the chunks at the given times and returns the orders answered, in order.
    std::vector<int> feed(const std::vector<std::pair<int64_t, Bytes>>& chunks) {
        // The session keeps its state between calls: a second feed() goes on with the same byte
        // stream, so its times must follow those of the first.
        std::vector<Reply> out;
        for (const auto& [t, b] : chunks) session.receive(b.data(), b.size(), t, out);
        std::vector<int> orders;
        for (const Reply& r : out) orders.push_back(r.order);
        return orders;
    }
    static Bytes cat(std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    Sensor sensor;
    FaultPlan faults;
    Session session{sensor, faults, 100};
};

TEST_F(Framing, BadInputIsSkippedAndTheNextGoodRequestAnswered) {
    const Bytes ask3 = request(3, {1}), ask7 = request(7);
    struct Case {
        const char* what;
        std::vector<std::pair<int64_t, Bytes>> chunks;
        std::vector<int> answered;
    } cases[] = {
        {"garbage before the sync is dropped", {{0, cat({{0x12, 0x00, 0x00, 0x34}, ask3})}}, {3}},
        {"several zeros before 0x55", {{0, cat({{0x00, 0x00, 0x00}, ask3})}}, {3}},
        {"0x55 without 0x00 is no sync", {{0, cat({{0x55, 0x55}, ask3})}}, {3}},
        {"one request in single bytes",
         [&] {
             std::vector<std::pair<int64_t, Bytes>> c;
             // One chunk for each byte, 1 ms apart (byte 0 at time 0, byte 1 at time 1), so the
             // request has to be put together over many calls.
             for (size_t i = 0; i < ask3.size(); ++i) c.push_back({int64_t(i), {ask3[i]}});
             return c;
         }(),
         {3}},
        {"two requests in one chunk", {{0, cat({ask3, ask7})}}, {3, 7}},
        {"a short request, then an idle gap",
         {{0, Bytes(ask3.begin(), ask3.begin() + 20)}, {500, ask7}},
         {7}},
        {"a pause shorter than the gap keeps the request together",
         {{0, Bytes(ask3.begin(), ask3.begin() + 20)}, {50, Bytes(ask3.begin() + 20, ask3.end())}},
         {3}},
        {"a long request: the surplus is dropped",
         {{0, cat({ask3, {0x01, 0x02, 0x03}, ask7})}},
         {3, 7}},
        {"an unknown order is consumed whole",
         {{0, cat({request(99, {0x0055, 0x0055, 0x0055}), ask7})}},
         {7}},
        {"a known order with a sync inside its payload",
         {{0, cat({request(1, {1, 0x0055, 0x0055}), ask7})}},
         {1, 7}},
        {"the sync inside a frame does not restart it",
         {{0, cat({request(5, {0x0055, 0x0003}), ask3})}},
         {5, 3}},
        {"only zeros, then a request after a gap", {{0, Bytes(50, 0x00)}, {1000, ask7}}, {7}},
    };
    for (const Case& c : cases) {
        // Each case counts its times from 0 again, so the session must first forget the bytes and
        // times of the case before.
        session.reset();
        EXPECT_EQ(feed(c.chunks), c.answered) << c.what;
    }
}

TEST_F(Framing, CountsWhatItDrops) {
    const Bytes ask = request(7);
    // The two stray bytes count as dropped. The ten bytes at time 10 are followed by 990 ms of
    // silence, so they count as one partial request and not as ten dropped bytes. The whole
    // requests at 0 and 1000 make two.
    feed({{0, cat({{0x01, 0x02}, ask})}, {10, Bytes(ask.begin(), ask.begin() + 10)}, {1000, ask}});
    EXPECT_EQ(session.stats().dropped, 2u);
    EXPECT_EQ(session.stats().partials, 1u);
    EXPECT_EQ(session.stats().requests, 2u);
    feed({{2000, request(77)}});
    EXPECT_EQ(session.stats().unknown, 1u);
}

TEST_F(Framing, IdleGapEndsAPartialRequestOnItsOwn) {
    const Bytes ask = request(3, {2});
    feed({{0, Bytes(ask.begin(), ask.begin() + 10)}});
    // The last byte came at time 0, so this asks at exactly the gap's length. The limit is
    // exclusive: only one millisecond more ends the partial request.
    EXPECT_FALSE(session.expireIdle(Session::kDefaultIdleGapMs));  // not yet past the gap
    EXPECT_EQ(session.pending(), 10);
    EXPECT_TRUE(session.expireIdle(Session::kDefaultIdleGapMs + 1));
    EXPECT_EQ(session.pending(), 0);
    EXPECT_EQ(session.stats().partials, 1u);
    EXPECT_FALSE(session.expireIdle(5000)) << "nothing left to drop";
    EXPECT_EQ(feed({{5000, ask}}), std::vector<int>{3});
}

TEST_F(Framing, WithoutIdleGapAPartialRequestWaits) {
    // A gap of 0 turns the time limit off: the two pieces are joined although 1000000 ms lie
    // between them.
    session.setIdleGap(0);
    const Bytes ask = request(3, {2});
    EXPECT_EQ(feed({{0, Bytes(ask.begin(), ask.begin() + 10)},
                    {1000000, Bytes(ask.begin() + 10, ask.end())}}),
              std::vector<int>{3});
}

TEST_F(Framing, RandomBytesNeverCrashAndTheLinkRecovers) {
    // The fixed start value gives the same noise in each run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    uint32_t x = 12345;
    Bytes noise(20000);
    for (uint8_t& b : noise) {
        x = x * 1103515245u + 12345u;
        // The middle bits are taken because the lowest bits of such a generator repeat after a few
        // steps.
        b = uint8_t(x >> 16);
        if ((x >> 8) % 7 == 0) b = 0x00;  // plenty of false syncs
        // Comes second, so 0x55 wins where both conditions hold.
        if ((x >> 9) % 11 == 0) b = 0x55;
    }
    std::vector<Reply> out;
    session.receive(noise.data(), noise.size(), 0, out);
    // The noise may happen to contain requests that get an answer. Those replies are thrown away,
    // so that the count below is about the last request alone.
    out.clear();
    const Bytes ask = request(8);
    // The noise may end inside a request. Without the pause, the first bytes of this one would be
    // taken as the rest of that leftover.
    session.receive(ask.data(), ask.size(), 1000, out);  // after an idle gap
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, echoOf(ask));
}

}  // namespace
}  // namespace vsim

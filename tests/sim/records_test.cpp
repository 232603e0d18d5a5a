// What the simulator tells about itself, for tests that check a program at the sensor's
// side: its parameter words by "dump", a stuck memory cell by "stuck", and every request
// with the sensor's answer as the session takes it (the request log's source).
#include <gtest/gtest.h>

#include <sstream>

#include "core/control.h"
#include "core/session.h"
#include "frames.h"

namespace vsim {
namespace {

using test::Bytes;
using test::echoOf;
using test::request;

std::vector<long> wordsOf(const std::string& okLine) {
    std::istringstream in(okLine.substr(2));
    std::vector<long> w;
    for (long v; in >> v;) w.push_back(v);
    return w;
}

class Records : public ::testing::Test {
protected:
    std::vector<Reply> ask(const Bytes& req) {
        std::vector<Reply> out;
        session.receive(req.data(), req.size(), now += 1000, out);
        return out;
    }
    std::string control(const std::string& line) { return runControl(line, ctx).text; }

    Sensor sensor;
    FaultPlan faults;
    Session session{sensor, faults};
    ControlContext ctx{sensor, faults, 100};
    int64_t now = 0;
};

TEST_F(Records, DumpGivesTheParameterWordsAtTheSensorsOffsets) {
    sensor.ram()[0] = 321;
    sensor.ram()[246] = 4242;
    const std::vector<long> all = wordsOf(control("dump ram"));
    ASSERT_EQ(all.size(), size_t(kParamWords));
    for (int w = 0; w < kParamWords; ++w) EXPECT_EQ(all[size_t(w)], sensor.ram()[size_t(w)]) << w;

    // Row 0 of the EEPROM: the factory's, not the RAM's changed words.
    const std::vector<long> row0 = wordsOf(control("dump eeprom 30 7"));
    ASSERT_EQ(row0.size(), 7u);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(row0[size_t(k)], sensor.eeprom().params[size_t(30 + k)]);
    EXPECT_EQ(wordsOf(control("dump ram 246")), std::vector<long>{4242});
    EXPECT_EQ(wordsOf(control("dump eeprom 0 1")), std::vector<long>{500});

    for (const char* bad :
         {"dump", "dump rom", "dump ram 247", "dump ram 240 8", "dump ram 0 0", "dump ram x"})
        EXPECT_EQ(control(bad).rfind("error", 0), 0u) << bad;
}

TEST_F(Records, StuckWordHoldsItsValueAgainstWritesUntilFreed) {
    const int hold0 = pw::row(0) + 6;
    ASSERT_EQ(control("stuck 36 9"), "ok\n");
    EXPECT_EQ(sensor.ram()[size_t(hold0)], 9);

    // A row write is echoed as sent, but the stuck word keeps its value.
    const Bytes write = request(2, {0, 11, 12, 13, 14, 15, 16, 17});
    std::vector<Reply> out = ask(write);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, echoOf(write));
    EXPECT_EQ(sensor.ram()[size_t(pw::row(0))], 11);
    EXPECT_EQ(sensor.ram()[size_t(hold0) - 1], 16);
    EXPECT_EQ(sensor.ram()[size_t(hold0)], 9);
    // ... and is what a read gives and what order 6 stores.
    out = ask(request(4, {0}));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(test::word(out[0].bytes, 3 + 6), 9);
    ask(request(6));
    EXPECT_EQ(sensor.eeprom().params[size_t(hold0)], 9);
    EXPECT_NE(control("faults").find("  stuck 36 9\n"), std::string::npos);

    // Free again: the next write takes.
    EXPECT_EQ(control("stuck 36 off"), "ok\n");
    ask(write);
    EXPECT_EQ(sensor.ram()[size_t(hold0)], 17);

    // "clear" frees every stuck word; a half write is held the same way.
    control("stuck 2 77");
    control("clear");
    ask(request(1, {1, 5, 6, 7}));
    EXPECT_EQ(sensor.ram()[2], 7);
    control("stuck 2 77");
    ask(request(1, {1, 5, 6, 7}));
    EXPECT_EQ(sensor.ram()[2], 77);
    EXPECT_EQ(sensor.ram()[1], 6);

    for (const char* bad : {"stuck 247 1", "stuck 3", "stuck 3 65536", "stuck 3 on"})
        EXPECT_EQ(control(bad).rfind("error", 0), 0u) << bad;
}

TEST_F(Records, EveryCompleteRequestIsReportedWithTheSensorsAnswer) {
    std::vector<std::pair<Bytes, Bytes>> seen;
    session.onRequest = [&](const uint8_t* q, const Answer& a) {
        seen.push_back(
            {Bytes(q, q + frame::kBytes), Bytes(a.bytes.begin(), a.bytes.begin() + a.length)});
    };
    std::string err;
    ASSERT_TRUE(faults.add("drop 5", err));
    ask(request(5));          // answered by the sensor, the answer dropped by the fault plan
    ask(request(50, {0}));    // no answer
    ask(request(99));         // unknown: no answer
    ask(request(1, {3, 1}));  // a half that does not exist: no answer
    const Bytes part = request(7);
    std::vector<Reply> out;
    session.receive(part.data(), 20, now += 1000, out);  // not complete: not reported
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(test::word(seen[0].first, 1), 5);
    ASSERT_EQ(seen[0].second.size(), size_t(frame::kBytes));
    EXPECT_EQ(test::word(seen[0].second, 1), 5);
    EXPECT_EQ(test::word(seen[0].second, 8), 0);  // white, taught to row 0 at the factory
    EXPECT_TRUE(seen[1].second.empty());
    EXPECT_EQ(test::word(seen[2].first, 1), 99);
    EXPECT_TRUE(seen[2].second.empty());
    EXPECT_TRUE(seen[3].second.empty());
}

}  // namespace
}  // namespace vsim

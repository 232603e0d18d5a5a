// The outline behind the recorder's graphs: columns that widen in pairs as the counter
// grows, each keeping its lowest and highest sample in the order they came, over every lap.
#include "display/trace_outline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora;

namespace {

struct Column {
    double x, first, second;
};
Column columnAt(const TraceOutline& o, int sample) {
    double xs[2], ys[2];
    o.points(sample / o.width(), xs, ys);
    return {xs[0], ys[0], ys[1]};
}

// A lap of 65536 samples at 500, with a rise and fall at 5000/5001 and a fall and rise at
// 6002/6003; columns are 16 samples wide at the end.
TEST(TraceOutline, WideningKeepsEachColumnsExtremesInTheOrderTheyCame) {
    TraceOutline o;
    for (int x = 0; x < 65536; ++x) {
        uint16_t y = 500;
        if (x == 5000) y = 4000;
        if (x == 5001) y = 1;
        if (x == 6002) y = 2;
        if (x == 6003) y = 3000;
        o.add(uint16_t(x), y);
        if (x == 4095) {
            ASSERT_EQ(o.width(), 1);
            ASSERT_EQ(o.columns(), 4096);
        }
    }
    EXPECT_EQ(o.width(), 16);
    EXPECT_EQ(o.columns(), TraceOutline::kColumns);
    struct Case {
        int sample;
        Column expected;
    };
    const Case cases[] = {
        {5000, {4992, 4000, 1}},  // the high came first
        {6003, {6000, 2, 3000}},  // the low came first
        {100, {96, 500, 500}},
        {65535, {65520, 500, 500}},
    };
    for (const Case& c : cases) {
        const Column got = columnAt(o, c.sample);
        EXPECT_EQ(got.x, c.expected.x) << c.sample;
        EXPECT_EQ(got.first, c.expected.first) << c.sample;
        EXPECT_EQ(got.second, c.expected.second) << c.sample;
    }
}

TEST(TraceOutline, ALapFoldsIntoTheColumnsAndReportsWhatChanged) {
    TraceOutline o;
    TraceOutline::Change c = o.add(0, 700);
    EXPECT_EQ(c.first, 0);
    EXPECT_EQ(c.last, 1);
    c = o.add(3, 800);  // two columns without a sample in between: breaks in the line
    EXPECT_EQ(c.first, 1);
    EXPECT_EQ(c.last, 4);
    double xs[2], ys[2];
    o.points(1, xs, ys);
    EXPECT_TRUE(std::isnan(xs[0]) && std::isnan(ys[0]) && std::isnan(ys[1]));

    c = o.add(0, 700);  // the next lap, within what column 0 holds: nothing to draw
    EXPECT_EQ(c.first, c.last);
    c = o.add(0, 650);  // lower: the column's low comes last now
    EXPECT_EQ(c.first, 0);
    EXPECT_EQ(c.last, 1);
    o.points(0, xs, ys);
    EXPECT_EQ(ys[0], 700);
    EXPECT_EQ(ys[1], 650);
    c = o.add(4096, 1);  // beyond the last column: all of them widen
    EXPECT_EQ(o.width(), 2);
    EXPECT_EQ(c.first, 0);
    EXPECT_EQ(c.last, 2049);
    o.points(1, xs, ys);  // samples 2 and 3
    EXPECT_EQ(xs[0], 2);
    EXPECT_EQ(ys[0], 800);

    o.clear();
    EXPECT_EQ(o.columns(), 0);
    EXPECT_EQ(o.width(), 1);
}

}  // namespace

// The automatic zoom of the colour graphs and the chart range of the R, G, B history.
#include "display/zoom.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

TEST(Zoom, NoTaughtRowShowsTheWholeRangeAroundThePoint) {
    uint16_t rows[31][5] = {};
    for (auto& r : rows) r[0] = r[1] = 10, r[2] = 500;  // near the origin: not taught
    const ZoomView v = TeachGraphView(rows, 31, 2, 500, 700);
    EXPECT_EQ(v.xMin, -25);
    EXPECT_EQ(v.xMax, 10025);
    EXPECT_EQ(v.yMin, -25);
    EXPECT_EQ(v.yMax, 10025);
}

TEST(Zoom, CurrentPointOutsideTheTaughtCirclesWidensTheView) {
    uint16_t rows[31][5] = {};
    rows[0][0] = 1000, rows[0][1] = 900, rows[0][2] = 50;
    rows[1][0] = 1200, rows[1][1] = 1000, rows[1][2] = 50;
    rows[2][0] = 8, rows[2][1] = 9, rows[2][2] = 4000;  // untaught: ignored despite its size
    const ZoomView v = TeachGraphView(rows, 31, 2, 2000, 950);
    EXPECT_EQ(v.xMin, 925);
    EXPECT_EQ(v.xMax, 2025);
    EXPECT_EQ(v.yMin, 400);
    EXPECT_EQ(v.yMax, 1500);
}

TEST(Zoom, PointBelowTheCirclesAndTheToleranceWordOfTheSpaceModes) {
    uint16_t rows[31][5] = {};
    rows[0][0] = 3000, rows[0][1] = 3000, rows[0][2] = 9999, rows[0][3] = 100;
    const ZoomAxis a = FitAxis(TaughtExtent(rows, 31, 0, 3), 1000);  // 2900..3100, point 1000
    EXPECT_EQ(a.span, 2100);
    EXPECT_EQ(a.centre, 2050);
    const ZoomView v = TeachGraphView(rows, 31, 3, 3050, 2990);
    EXPECT_EQ(v.xMin, 3000 - 100 - 25);
    EXPECT_EQ(v.yMax, 3000 + 100 + 25);
}

TEST(Zoom, ChartRangeFollowsTheHistory) {
    double h[300];
    for (int i = 0; i < 300; ++i) h[i] = 1500 + (i * 800) / 299 + 0.7;  // 1500.7 .. 2300.7
    int32_t lo, hi;
    ChartRange(h, 300, &lo, &hi);
    EXPECT_EQ(lo, 1485);
    EXPECT_EQ(hi, 2315);
    h[0] = 0;  // a history still starting with zeros
    ChartRange(h, 300, &lo, &hi);
    EXPECT_EQ(lo, 0);
}

}  // namespace

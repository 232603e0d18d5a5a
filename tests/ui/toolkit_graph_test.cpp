// Graphs keep one series per drawing style, so many points cost no extra plot objects;
// strip charts scroll a block of interleaved values.
#include <vector>

#include "common/globals.h"
#include "support/app_fixture.h"
#include "support/plot_reading.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

using Graphs = test::PanelsTest;

TEST_F(Graphs, SixtyThousandPointsStayOnePlotObject) {
    for (int i = 0; i < 60000; ++i) ui::plotPoint(TEACHP2_GRAPHXY, i % 4096, i / 16, 0xFF0000);
    EXPECT_EQ(ui::plotCount(TEACHP2_GRAPHXY), 1);
    EXPECT_EQ(ui::pointCount(TEACHP2_GRAPHXY), 60000);
    ui::plotPoint(TEACHP2_GRAPHXY, 1, 1, 0x00FF00);  // another colour: a second series
    EXPECT_EQ(ui::plotCount(TEACHP2_GRAPHXY), 2);
    ui::deletePlots(TEACHP2_GRAPHXY);
    EXPECT_EQ(ui::plotCount(TEACHP2_GRAPHXY), 0);
    EXPECT_EQ(ui::pointCount(TEACHP2_GRAPHXY), 0);
}

TEST_F(Graphs, SegmentsDrawnOneByOneJoinOneLine) {
    // The recorder draws each new sample as a two-point segment from the previous one.
    for (int i = 0; i < 1000; ++i) {
        double x[2] = {double(i), double(i + 1)}, y[2] = {double(i % 7), double((i + 1) % 7)};
        ui::plotLine(GRAPHP_GRAPH_RED, x, y, 2, 0xFF0000, 1);
    }
    EXPECT_EQ(ui::plotCount(GRAPHP_GRAPH_RED), 1);
    EXPECT_EQ(ui::pointCount(GRAPHP_GRAPH_RED), 1001);  // shared end points are stored once
    double x0, x1, y0, y1;
    ui::axisRange(GRAPHP_GRAPH_RED, &x0, &x1, &y0, &y1);  // follows the data
    EXPECT_LE(x0, 0);
    EXPECT_GE(x1, 1000);
}

TEST_F(Graphs, LinePointsAreRewrittenInPlaceGrownAndCut) {
    const int g = GRAPHP_GRAPH_GREEN;
    auto points = [&] {
        std::vector<QPointF> p;
        for (QCPCurve* c : test::curvesOf(g)) {
            const std::vector<QPointF> more = test::pointsOf(c);
            p.insert(p.end(), more.begin(), more.end());
        }
        return p;
    };
    const double x[4] = {0, 1, 2, 3}, y[4] = {10, 20, 30, 40};
    ui::setLinePoints(g, 0, x, y, 4, 4, 0x00FF00, 1);
    const double x2[2] = {5, 6}, y2[2] = {50, 60};
    ui::setLinePoints(g, 1, x2, y2, 2, 4, 0x00FF00, 1);  // in place
    EXPECT_EQ(points(), (std::vector<QPointF>{{0, 10}, {5, 50}, {6, 60}, {3, 40}}));
    ui::setLinePoints(g, 4, x2, y2, 2, 6, 0x00FF00, 1);  // grown at the end
    EXPECT_EQ(ui::pointCount(g), 6);
    ui::setLinePoints(g, 0, x, y, 1, 2, 0x00FF00, 1);  // cut to two
    EXPECT_EQ(points(), (std::vector<QPointF>{{0, 10}, {5, 50}}));
    ui::setLinePoints(g, 5, x, y, 1, 9, 0x00FF00, 1);  // beyond the end: nothing added
    EXPECT_EQ(ui::pointCount(g), 2);
    EXPECT_EQ(ui::plotCount(g), 1);
    double x0, x1, y0, y1;
    ui::axisRange(g, &x0, &x1, &y0, &y1);  // follows the points
    EXPECT_LE(x0, 0);
    EXPECT_GE(x1, 6);
    EXPECT_GE(y1, 60);
}

TEST_F(Graphs, ArcsRectanglesAndFixedRanges) {
    ui::plotArc(DATAP_GRAPH_TEACH, 900, 900, 1100, 1100, 0x0000FF);
    ui::plotRectangle(DATAP_GRAPH_INTBAND, 100, 0, 300, 100, 0x408080, 0x408080);
    EXPECT_EQ(ui::plotCount(DATAP_GRAPH_TEACH), 1);
    EXPECT_EQ(ui::plotCount(DATAP_GRAPH_INTBAND), 1);
    ui::setAxisRange(DATAP_GRAPH_TEACH, -25, 10025, -25, 10025);
    double x0, x1, y0, y1;
    ui::axisRange(DATAP_GRAPH_TEACH, &x0, &x1, &y0, &y1);
    EXPECT_EQ(x0, -25);
    EXPECT_EQ(x1, 10025);
    EXPECT_EQ(y0, -25);
    EXPECT_EQ(y1, 10025);
    ui::setCursor(DATAP_GRAPH_TEACH, 500, 700);
    ui::deletePlots(DATAP_GRAPH_TEACH);  // the cursor is not a plot and stays
    double cx, cy;
    ui::cursorPosition(DATAP_GRAPH_TEACH, &cx, &cy);
    EXPECT_EQ(cx, 500);
    EXPECT_EQ(cy, 700);
    ui::setGraphLabel(P3SIDESVIEW_GRAPH_XY, "s/i");
    EXPECT_EQ(ui::graphLabel(P3SIDESVIEW_GRAPH_XY), "s/i");
}

TEST_F(Graphs, StripChartShowsTheLastPointsOfEachTrace) {
    ui::setPointsPerScreen(DATAP_CHART_RGB, 101);
    double block[300];
    for (int k = 0; k < 100; ++k) {
        block[3 * k] = k;             // red
        block[3 * k + 1] = 1000 + k;  // green
        block[3 * k + 2] = 2000 + k;  // blue
    }
    ui::plotStripChart(DATAP_CHART_RGB, block, 300);
    ui::plotStripChart(DATAP_CHART_RGB, block, 300);
    double trace[101];
    ASSERT_EQ(ui::stripChartTrace(DATAP_CHART_RGB, 1, trace, 101), 101);
    // One point of the previous block, then the 100 new ones, oldest first.
    EXPECT_EQ(trace[0], 1099);
    EXPECT_EQ(trace[1], 1000);
    EXPECT_EQ(trace[100], 1099);
    ASSERT_EQ(ui::stripChartTrace(DATAP_CHART_RGB, 2, trace, 101), 101);
    EXPECT_EQ(trace[100], 2099);
    ui::setYRange(DATAP_CHART_RGB, 1485, 2315);
    double y0, y1;
    ui::axisRange(DATAP_CHART_RGB, nullptr, nullptr, &y0, &y1);
    EXPECT_EQ(y0, 1485);
    EXPECT_EQ(y1, 2315);
}

}  // namespace

namespace {

// Text messages created at run time go with their panel, however many were made, and their
// identifiers serve again.
TEST_F(Graphs, RunTimeTextMessagesGoWithTheirPanel) {
    std::vector<int> ids;
    for (int i = 0; i < 5000; ++i)
        ids.push_back(ui::newTextMessage(colbigpanel, 2, 2, "x", "", 8, 0x000000, -1));
    ASSERT_GT(ids.back(), 10000 + 4096);
    ui::discardPanel(colbigpanel);
    colbigpanel = 0;
    for (int id : ids) ASSERT_EQ(ui::controlWidget(id), nullptr) << id;
    const int again = ui::newTextMessage(grpbigpanel, 2, 2, "y", "", 8, 0x000000, -1);
    EXPECT_LE(again, ids.back());
    EXPECT_NE(ui::controlWidget(again), nullptr);
}

}  // namespace

// The 3-sides view: three projections of the taught spheres, each zoomed around the spheres
// and the current point on square axes, the R, G, B chart zoomed to its history, and a
// window that only hides when closed.
#include "display/sides_view.h"

#include <QTest>
#include <QWidget>
#include <cstring>

#include "common/globals.h"
#include "display/graphs.h"
#include "params/variables.h"
#include "params/visibility.h"
#include "support/app_fixture.h"
#include "support/plot_reading.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

using test::Range;
using test::rangeOf;

const int kProjections[] = {P3SIDESVIEW_GRAPH_XY, P3SIDESVIEW_GRAPH_XINT, P3SIDESVIEW_GRAPH_YINT};

class SidesView : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        ResetParameterVariables();
        anzVec = 31;
        paraCalcmode = kCalcXyzInt;
        ui::setValue(PARAP1_CALCMODE, kCalcXyzInt);
        std::memset(rawbuf, 0, sizeof rawbuf);
        for (int i = 0; i < kColorCount; ++i) sicolarr[i] = 0x010203 * (i + 1);
    }
    static void teach(int row, uint16_t w0, uint16_t w1, uint16_t w2, uint16_t tol) {
        // Word 4 means nothing in these modes; a value there must change nothing.
        const uint16_t words[5] = {w0, w1, w2, tol, 777};
        std::memcpy(paraTeachTable[row], words, sizeof words);
    }
    static void current(uint16_t x, uint16_t y, uint16_t intensity) {
        dataX = x;
        dataY = y;
        dataINT = intensity;
    }
};

TEST_F(SidesView, ProjectionsZoomAroundTheTaughtSpheresAndTheCurrentPoint) {
    struct Row {
        int index;
        uint16_t w0, w1, w2, tol;
    };
    struct Point {
        uint16_t x, y, intensity;
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        Point now;
        Range xy, xint, yint;
    };
    const Range wide{-25, 10025, -25, 10025};
    const Range xyView{875, 1125, 875, 1125}, intView{625, 1375, 1875, 2625};
    const Case cases[] = {
        {"one sphere, current point above it in INT",
         {{0, 1000, 1000, 2000, 100}},
         {1050, 980, 2600},
         xyView,
         intView,
         intView},
        {"no taught row", {}, {500, 700, 300}, wide, wide, wide},
        {"a row with X and Y at most 10 is no taught row, whatever its INT",
         {{4, 10, 5, 4000, 300}},
         {500, 700, 300},
         wide,
         wide,
         wide},
        {"and leaves the zoom of the taught rows alone",
         {{4, 10, 5, 4000, 300}, {9, 1000, 1000, 2000, 100}},
         {1050, 980, 2600},
         xyView,
         intView,
         intView},
        // X below its sphere, Y above it, INT inside: each axis fits its own coordinate.
        {"current point below, above and inside",
         {{30, 2000, 2000, 1000, 50}},
         {1000, 2100, 1000},
         {975, 2075, 1475, 2575},
         {975, 2075, 450, 1550},
         {1925, 2125, 900, 1100}},
        // Two spheres: the extents run over both, each sphere with its own tolerance; odd
        // spans halve truncated. X beyond both spheres widens the two graphs that show X.
        {"two spheres",
         {{0, 1000, 3000, 500, 100}, {1, 1400, 3100, 900, 41}},
         {1700, 3000, 700},
         {875, 1725, 2595, 3445},
         {875, 1725, 245, 1095},
         {2725, 3315, 375, 965}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(paraTeachTable, 0, sizeof paraTeachTable);
        for (const Row& r : c.rows) teach(r.index, r.w0, r.w1, r.w2, r.tol);
        current(c.now.x, c.now.y, c.now.intensity);
        ASSERT_FALSE(ui::isPanelVisible(p3sidesview));  // updated all the same

        ShowGraph3SidesView();

        EXPECT_EQ(rangeOf(P3SIDESVIEW_GRAPH_XY), c.xy);
        EXPECT_EQ(rangeOf(P3SIDESVIEW_GRAPH_XINT), c.xint);
        EXPECT_EQ(rangeOf(P3SIDESVIEW_GRAPH_YINT), c.yint);
        double cx, cy;
        ui::cursorPosition(P3SIDESVIEW_GRAPH_XY, &cx, &cy);
        EXPECT_EQ(QPointF(cx, cy), QPointF(c.now.x, c.now.y));
        ui::cursorPosition(P3SIDESVIEW_GRAPH_XINT, &cx, &cy);
        EXPECT_EQ(QPointF(cx, cy), QPointF(c.now.x, c.now.intensity));
        ui::cursorPosition(P3SIDESVIEW_GRAPH_YINT, &cx, &cy);
        EXPECT_EQ(QPointF(cx, cy), QPointF(c.now.y, c.now.intensity));
    }
}

TEST_F(SidesView, ChartShowsTheHistoryWithItsRangeFittedToIt) {
    double trace[101];
    auto chartRange = [] {
        double lo, hi;
        ui::axisRange(P3SIDESVIEW_CHART_RGB, nullptr, nullptr, &lo, &hi);
        return std::make_pair(lo, hi);
    };

    // The first frame: 99 empty samples and one real one. The range starts at 0.
    rawbuf[297] = 1800, rawbuf[298] = 1900, rawbuf[299] = 2000;
    ShowGraph3SidesView();
    EXPECT_EQ(chartRange(), std::make_pair(0.0, 2015.0));

    // A full history between 1500 and 2300; fractions are cut off, not rounded.
    for (int i = 0; i < kHistoryValues; ++i) rawbuf[i] = 1600 + (i * 7) % 600;
    rawbuf[31] = 1500.7;
    rawbuf[200] = 2300.9;
    ShowGraph3SidesView();
    EXPECT_EQ(chartRange(), std::make_pair(1485.0, 2315.0));

    // 100 points per screen: exactly the history of each trace, oldest first.
    for (int t = 0; t < 3; ++t) {
        ASSERT_EQ(ui::stripChartTrace(P3SIDESVIEW_CHART_RGB, t, trace, 101), 100);
        for (int k = 0; k < 100; ++k)
            ASSERT_EQ(trace[k], rawbuf[3 * k + t]) << "trace " << t << " sample " << k;
    }
}

TEST_F(SidesView, OneCirclePerRowOnEachProjectionInTheRowColour) {
    teach(0, 1000, 1200, 2000, 100);
    teach(7, 300, 3900, 150, 25);
    teach(30, 5, 6, 3000, 40);  // not taught, drawn all the same
    DrawSidesViewCircles();

    struct Axes {
        int graph, xWord, yWord;
    };
    for (const Axes& a : {Axes{P3SIDESVIEW_GRAPH_XY, 0, 1}, Axes{P3SIDESVIEW_GRAPH_XINT, 0, 2},
                          Axes{P3SIDESVIEW_GRAPH_YINT, 1, 2}}) {
        const std::vector<test::Circle> circles = test::circlesOf(a.graph);
        ASSERT_EQ(circles.size(), 31u) << a.graph;
        EXPECT_EQ(ui::plotCount(a.graph), 31);
        for (int i = 0; i < 31; ++i) {
            const uint16_t* w = paraTeachTable[i];
            const double r = w[3];
            const QRectF box(QPointF(w[a.xWord] - r, w[a.yWord] - r),
                             QPointF(w[a.xWord] + r, w[a.yWord] + r));
            EXPECT_EQ(circles[i].box, box) << "graph " << a.graph << " row " << i;
            EXPECT_EQ(circles[i].outline.rgb() & 0xFFFFFF, unsigned(sicolarr[i])) << i;
            EXPECT_FALSE(circles[i].filled) << i;
        }
    }
}

TEST_F(SidesView, FramesMoveOnlyRangesAndCursorsNeverTheCircles) {
    teach(0, 1000, 1000, 2000, 100);
    DrawSidesViewCircles();
    for (int f = 0; f < 50; ++f) {
        current(uint16_t(900 + 4 * f), uint16_t(1100 - 3 * f), uint16_t(1500 + 20 * f));
        ShowGraph3SidesView();
    }
    for (int g : kProjections) {
        EXPECT_EQ(ui::plotCount(g), 31) << g;
        EXPECT_EQ(test::circlesOf(g).size(), 31u) << g;
    }
}

// The plot area of each projection is square, its axes sharing one extent, so that a
// sphere's circle is as wide as it is high on screen, although the title and the tick labels
// take their room from a square graph.
TEST_F(SidesView, CirclesStayRound) {
    teach(0, 1000, 1000, 2000, 100);
    current(1050, 980, 2600);
    DrawSidesViewCircles();
    ui::showPanel(p3sidesview);
    ShowGraph3SidesView();
    for (int g : kProjections) {
        QCustomPlot* p = test::plotOf(g);
        ASSERT_TRUE(p);
        p->replot(QCustomPlot::rpImmediateRefresh);
        const QRect area = p->axisRect()->rect();
        EXPECT_NEAR(area.width(), area.height(), 1) << "graph " << g;
        const QRectF box = test::circlesOf(g).at(0).box;
        const double w = p->xAxis->coordToPixel(box.right()) - p->xAxis->coordToPixel(box.left());
        const double h = p->yAxis->coordToPixel(box.top()) - p->yAxis->coordToPixel(box.bottom());
        EXPECT_NEAR(w, h, 1.5) << "graph " << g;
    }
}

TEST_F(SidesView, EveryFrameUpdatesTheHiddenViewInTheThreeCoordinateModesOnly) {
    teach(0, 1000, 1000, 2000, 100);
    current(1050, 980, 2600);
    rawbuf[299] = 1000;
    for (uint16_t mode : {kCalcXyInt, kCalcSiM, kCalcXyzInt, kCalcSiMSpace}) {
        for (uint16_t src = 0; src < 4; ++src) {
            for (int g : kProjections) ui::setAxisRange(g, 0, 4096, 0, 4096);
            ui::setYRange(P3SIDESVIEW_CHART_RGB, 0, 4096);
            paraCalcmode = mode;
            source = src;
            ShowGraph();
            const bool updated = mode == kCalcXyzInt || mode == kCalcSiMSpace;
            const Range xy = updated ? Range{875, 1125, 875, 1125} : Range{0, 4096, 0, 4096};
            EXPECT_EQ(rangeOf(P3SIDESVIEW_GRAPH_XY), xy) << "mode " << mode << " source " << src;
            double lo, hi;
            ui::axisRange(P3SIDESVIEW_CHART_RGB, nullptr, nullptr, &lo, &hi);
            EXPECT_EQ(hi, updated ? 1015 : 4096) << "mode " << mode << " source " << src;
        }
    }
    EXPECT_FALSE(ui::isPanelVisible(p3sidesview));
}

TEST_F(SidesView, CloseBoxHidesTheWindowOtherClicksLeaveItOpen) {
    test::ScriptedResponder popups;
    ui::showPanel(p3sidesview);
    QWidget* win = ui::panelWidget(p3sidesview);
    QTest::mouseClick(win, Qt::RightButton, {}, QPoint(win->width() - 2, win->height() - 2));
    QTest::mouseClick(ui::controlWidget(P3SIDESVIEW_GRAPH_XY), Qt::RightButton);
    EXPECT_TRUE(ui::isPanelVisible(p3sidesview));
    EXPECT_EQ(popups.count("INFO!",
                           "The four graph display a 3 sides view of the color/intensity sphere "
                           "\n plus the intensity in an extra graph."),
              1);

    win->close();
    EXPECT_FALSE(ui::isPanelVisible(p3sidesview));
    ui::showPanel(p3sidesview);  // the window was only hidden
    EXPECT_TRUE(ui::isPanelVisible(p3sidesview));
}

}  // namespace

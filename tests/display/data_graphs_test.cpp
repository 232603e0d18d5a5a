// The data page's graphs on the real panels: the histories, the intensity band read from the
// grid, what each source draws per frame, and the zoom of the teach graph.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <cstring>

#include "common/globals.h"
#include "display/graphs.h"
#include "params/variables.h"
#include "params/visibility.h"
#include "support/app_fixture.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

// The corners of the one filled rectangle drawn on a graph.
bool rectangleOf(int control, double* x0, double* x1, double* y0, double* y1) {
    // The cast gives null for a control that is not drawn by a QCustomPlot; the caller's four
    // values then stay as they were.
    auto* plot = qobject_cast<QCustomPlot*>(ui::controlWidget(control));
    if (!plot) return false;
    // Items of other kinds are skipped and the first rectangle wins. Its top left corner gives the
    // lower x and the upper y, its bottom right corner the other two.
    for (int i = 0; i < plot->itemCount(); ++i) {
        if (auto* r = qobject_cast<QCPItemRect*>(plot->item(i))) {
            *x0 = r->topLeft->coords().x(), *y1 = r->topLeft->coords().y();
            *x1 = r->bottomRight->coords().x(), *y0 = r->bottomRight->coords().y();
            return true;
        }
    }
    return false;
}

class DataGraphs : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        // These are program globals that outlive a test, so they are set afresh each time. The 31
        // here is the count behind the plot numbers expected in
        // StaticPlotsFollowTheCalculationMode.
        anzVec = 31;
        std::memset(rawbuf, 0, sizeof rawbuf);
        std::memset(intbuf, 0, sizeof intbuf);
        std::memset(paraTeachTable, 0, sizeof paraTeachTable);
        ui::setValue(PARAP1_CALCMODE, 0);
        paraCalcmode = 0;
    }
    // Only stores the values in the globals; nothing reaches a history or a graph until
    // InitGraphBuffers or ShowGraph is called.
    static void frame(int r, int g, int b, int x, int y, int in) {
        dataR = uint16_t(r), dataG = uint16_t(g), dataB = uint16_t(b);
        dataX = uint16_t(x), dataY = uint16_t(y), dataINT = uint16_t(in);
    }
};

TEST_F(DataGraphs, FirstFrameEndsAFlatZeroHistory) {
    frame(100, 200, 300, 0, 0, 400);
    InitGraphBuffers();
    // A history holds 100 frames of three values, so the newest frame sits at 297 to 299 and the
    // 99 before it must be zero.
    for (int i = 0; i < 297; ++i) ASSERT_EQ(rawbuf[i], 0.0) << i;
    EXPECT_EQ(rawbuf[297], 100);
    EXPECT_EQ(rawbuf[298], 200);
    EXPECT_EQ(rawbuf[299], 300);
    EXPECT_EQ(intbuf[297], 400);

    // The RGB chart shows the history, oldest at the left, newest at the right.
    source = 0;
    frame(110, 210, 310, 0, 0, 410);
    InitGraphBuffers();
    ShowGraph();
    double red[200];
    // There is room for 200 values although 100 are expected, so a trace that is too long shows up
    // in n.
    const int n = ui::stripChartTrace(DATAP_CHART_RGB, 0, red, 200);
    ASSERT_EQ(n, 100);  // exactly the history: no stale point at the left edge
    EXPECT_EQ(red[n - 1], 110);
    EXPECT_EQ(red[n - 2], 100);
    EXPECT_EQ(red[n - 3], 0);
    double blue[200];
    ui::stripChartTrace(DATAP_CHART_RGB, 2, blue, 200);
    EXPECT_EQ(blue[n - 1], 310);
}

TEST_F(DataGraphs, BandOfTheSelectedRowIsClippedDifferentlyInHistoryAndRectangle) {
    const struct {
        int calc, value, tol;
        double histUpper, histLower, rectUpper, rectLower;
    } cases[] = {
        {0, 4000, 200, 4095, 3800, 4096, 3800},
        {0, 100, 200, 300, 0, 300, 0},
        {2, 2000, 150, 2150, 1850, 2150, 1850},  // columns 3 and 4 in the space modes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ui::setValue(PARAP1_CALCMODE, c.calc);
        // Number 2 goes with grid row 3 in the cells set below, where the column comes before the
        // row.
        ui::setValue(TTP_NO, 2);
        const int col = c.calc >= 2 ? 3 : 4;
        ui::setCell(TTP_TABLE, col, 3, double(c.value));
        ui::setCell(TTP_TABLE, col + 1, 3, double(c.tol));
        frame(0, 0, 0, 0, 0, 1234);
        InitGraphBuffers();
        EXPECT_EQ(intbuf[297], 1234);
        EXPECT_EQ(intbuf[298], c.histUpper);
        EXPECT_EQ(intbuf[299], c.histLower);
        InitGraphInt2();
        // Still one plot on the later passes, so InitGraphInt2 must replace the old band, not add
        // to it.
        EXPECT_EQ(ui::plotCount(DATAP_GRAPH_INTBAND), 1);
        double x0 = -1, x1 = -1, y0 = -1, y1 = -1;
        ASSERT_TRUE(rectangleOf(DATAP_GRAPH_INTBAND, &x0, &x1, &y0, &y1));
        EXPECT_EQ(x0, c.rectLower);
        EXPECT_EQ(x1, c.rectUpper);
        EXPECT_EQ(y0, 0.0);
        EXPECT_EQ(y1, 100.0);
    }
}

TEST_F(DataGraphs, EachSourceDrawsItsOwnGroup) {
    frame(500, 600, 700, 1500, 1700, 900);
    InitGraphBuffers();
    double x, y;
    source = 1;
    ShowGraph();
    ui::cursorPosition(DATAP_GRAPH_XY, &x, &y);
    EXPECT_EQ(x, 1500);
    EXPECT_EQ(y, 1700);
    double trace[200];
    // The history already holds 500 for red, so any drawing of this chart by source 1 would leave
    // a value other than zero.
    const int shown = ui::stripChartTrace(DATAP_CHART_RGB, 0, trace, 200);
    for (int i = 0; i < shown; ++i)
        ASSERT_EQ(trace[i], 0.0) << "source 1 leaves the RGB chart alone";

    source = 2;
    ShowGraph();
    ASSERT_EQ(ui::stripChartTrace(DATAP_CHART_INT, 0, trace, 200), 100);
    EXPECT_EQ(trace[99], 900);

    source = 3;
    paraTeachTable[0][0] = 1000, paraTeachTable[0][1] = 900, paraTeachTable[0][2] = 50;
    paraTeachTable[1][0] = 1200, paraTeachTable[1][1] = 1000, paraTeachTable[1][2] = 50;
    frame(0, 0, 0, 2000, 950, 321);
    ShowGraph();
    double x0, x1, y0, y1;
    // Both axes span 1100. In x that is 1000 - 50 less 25 up to the live 2000 plus 25; in y it is
    // 550 either side of 950, the middle of 850 to 1050. The table's all-zero rows do not widen
    // the range.
    ui::axisRange(DATAP_GRAPH_TEACH, &x0, &x1, &y0, &y1);
    EXPECT_EQ(x0, 925);
    EXPECT_EQ(x1, 2025);
    EXPECT_EQ(y0, 400);
    EXPECT_EQ(y1, 1500);
    ui::cursorPosition(DATAP_GRAPH_TEACH, &x, &y);
    EXPECT_EQ(x, 2000);
    EXPECT_EQ(y, 950);
    // The cursor stands at the frame's intensity, halfway up the band's height of 0 to 100.
    ui::cursorPosition(DATAP_GRAPH_INTBAND, &x, &y);
    EXPECT_EQ(x, 321);
    EXPECT_EQ(y, 50);
}

TEST_F(DataGraphs, StaticPlotsFollowTheCalculationMode) {
    const struct {
        int calc;
        bool diagonal, sides;
    } cases[] = {{0, true, false}, {1, false, false}, {2, true, true}, {3, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calc);
        ui::setValue(PARAP1_CALCMODE, c.calc);
        // Called again for each mode on the same graphs, so the counts also show that old plots
        // are cleared: the diagonal's 4096 points must be gone in mode 1. The teach graph keeps
        // three plots for each of the 31 vectors in every mode, even with a zeroed table.
        InitGraphs();
        EXPECT_EQ(ui::pointCount(DATAP_GRAPH_XY), c.diagonal ? 4096 : 0);
        EXPECT_EQ(ui::plotCount(DATAP_GRAPH_TEACH), 3 * 31);
        EXPECT_EQ(ui::plotCount(P3SIDESVIEW_GRAPH_XY), c.sides ? 31 : 0);
    }
}

}  // namespace

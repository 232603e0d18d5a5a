// The recorded-signal graphs: one segment per stored frame on every graph, the sample counter
// with its 16-bit lap, the signal ring, and the buttons that swap the display area.
#include "display/graph_panel.h"

#include <QTest>
#include <algorithm>
#include <cmath>

#include "common/globals.h"
#include "params/variables.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/plot_reading.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

struct Signal {
    int graph, display;
    uint16_t* frameValue;
    uint16_t* buf;
    int colour;
};
const Signal kSignals[] = {
    {GRAPHP_GRAPH_RED, GRAPHP_RED, &dataR, bufr, 0xFF0000},
    {GRAPHP_GRAPH_GREEN, GRAPHP_GREEN, &dataG, bufg, 0x00FF00},
    {GRAPHP_GRAPH_BLUE, GRAPHP_BLUE, &dataB, bufb, 0x0000FF},
    {GRAPHP_GRAPH_X, GRAPHP_X, &dataX, bufx, 0xFF0000},
    {GRAPHP_GRAPH_Y, GRAPHP_Y, &dataY, bufy, 0x00FF00},
    {GRAPHP_GRAPH_INT, GRAPHP_INT, &dataINT, bufint, 0x008080},
    {GRAPHP_GRAPH_TEMP, GRAPHP_TEMP, &dataTemp, buftemp, 0x008080},
};

// A frame in which every signal has a value of its own: signal s of frame f = 100 f + 10 s + 1.
uint16_t valueOf(int frame, int signal) { return uint16_t(100 * frame + 10 * signal + 1); }
void setFrame(int frame) {
    for (int s = 0; s < 7; ++s) *kSignals[s].frameValue = valueOf(frame, s);
}

class GraphPanel : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        ResetParameterVariables();
        InitPanelGraph();
    }
};

TEST_F(GraphPanel, EachStoredFrameAddsOneSegmentToEverySignalHiddenOrNot) {
    setFrame(9);
    InitPanelGraph();  // the recording starts with other values than its first frame
    for (int f = 0; f < 3; ++f) {
        setFrame(f);
        SetPanelGraphData();
    }
    EXPECT_EQ(graphcnt, 3);
    EXPECT_EQ(bufcnt[0], 1);
    EXPECT_EQ(bufcnt[1], 2);
    for (int s = 0; s < 7; ++s) {
        const Signal& sig = kSignals[s];
        SCOPED_TRACE(s);
        EXPECT_EQ(ui::intValue(sig.display), valueOf(2, s));
        EXPECT_EQ(sig.buf[0], valueOf(1, s));
        EXPECT_EQ(sig.buf[1], valueOf(2, s));

        // One thin solid line in the signal's colour, without point markers, joining the
        // samples at x = 0, 1, 2, each the lowest and highest of its column of the outline.
        // The first segment is a point at the first frame's value, not a line from the
        // values the recording started with.
        const std::vector<QCPCurve*> curves = test::curvesOf(sig.graph);
        ASSERT_EQ(curves.size(), 1u);
        const QCPCurve* c = curves[0];
        EXPECT_EQ(c->pen().color().rgb() & 0xFFFFFF, unsigned(sig.colour));
        EXPECT_EQ(c->pen().widthF(), 1.0);
        EXPECT_EQ(c->pen().style(), Qt::SolidLine);
        EXPECT_EQ(c->lineStyle(), QCPCurve::lsLine);
        EXPECT_EQ(c->scatterStyle().shape(), QCPScatterStyle::ssNone);
        const std::vector<QPointF> expected = {
            {0, double(valueOf(0, s))}, {0, double(valueOf(0, s))}, {1, double(valueOf(1, s))},
            {1, double(valueOf(1, s))}, {2, double(valueOf(2, s))}, {2, double(valueOf(2, s))}};
        EXPECT_EQ(test::pointsOf(c), expected);
    }
    EXPECT_FALSE(ui::isVisible(GRAPHP_GRAPH_TEMP));  // drawn all the same
}

TEST_F(GraphPanel, CounterWrapsAndTheNextSegmentRunsBackToZero) {
    for (int f = 0; f < 65536; ++f) {
        dataR = uint16_t(f % 4000);
        SetPanelGraphData();
    }
    EXPECT_EQ(graphcnt, 0);
    EXPECT_EQ(bufcnt[1], 65535);

    dataR = 2222;
    SetPanelGraphData();
    EXPECT_EQ(graphcnt, 1);
    EXPECT_EQ(bufcnt[0], 65535);
    EXPECT_EQ(bufcnt[1], 0);
    // The lap starts like a recording: the new sample has no predecessor in this lap.
    EXPECT_EQ(bufr[0], 2222);
    EXPECT_EQ(bufr[1], 2222);

    const std::vector<QCPCurve*> curves = test::curvesOf(GRAPHP_GRAPH_RED);
    ASSERT_EQ(curves.size(), 1u);
    const std::vector<QPointF> points = test::pointsOf(curves[0]);
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points[points.size() - 2], QPointF(65535, 2222));
    EXPECT_EQ(points.back(), QPointF(0, 2222));
}

// A triggered recording runs for hours at hundreds of frames a second: the graphs keep an
// outline of bounded size, and one frame's spike anywhere in it stays in the picture, at
// its place.
TEST_F(GraphPanel, LongRecordingKeepsABoundedOutlineWithItsExtremes) {
    constexpr int kFrames = 1000000;  // over 15 laps of the counter
    constexpr int kSpikeAt = 500000, kDipAt = 700001;
    for (int f = 0; f < kFrames; ++f) {
        dataR = uint16_t(1000 + (f % 7) * 10);  // 1000 .. 1060
        if (f == kSpikeAt) dataR = 4000;
        if (f == kDipAt) dataR = 3;
        dataTemp = uint16_t(f % 65536 < 32768 ? 20 : 40);  // two levels, half a lap each
        SetPanelGraphData();
    }
    for (const Signal& s : kSignals) EXPECT_LT(ui::pointCount(s.graph), 10000) << s.graph;

    const std::vector<QCPCurve*> curves = test::curvesOf(GRAPHP_GRAPH_RED);
    ASSERT_EQ(curves.size(), 1u);
    const std::vector<QPointF> points = test::pointsOf(curves[0]);
    auto nearest = [&](double y) {  // x of the point at y (NaN: none)
        for (const QPointF& p : points)
            if (p.y() == y) return p.x();
        return std::nan("");
    };
    // The outline's columns are a few samples wide; the extremes sit in theirs.
    EXPECT_NEAR(nearest(4000), kSpikeAt % 65536, 64);
    EXPECT_NEAR(nearest(3), kDipAt % 65536, 64);
    double lo = 1e9, hi = -1e9;
    for (const QPointF& p : points)
        if (!std::isnan(p.y()) && p != QPointF(65535, p.y()) && p.x() != 0)
            lo = std::min(lo, p.y()), hi = std::max(hi, p.y());
    EXPECT_EQ(lo, 3);
    EXPECT_EQ(hi, 4000);
    // Away from the two, the line stays within what was recorded there.
    for (const QPointF& p : points)
        if (!std::isnan(p.y()) && std::abs(p.x() - kSpikeAt % 65536) > 64 &&
            std::abs(p.x() - kDipAt % 65536) > 64 && p.x() != 0 && p.x() != 65535) {
            ASSERT_GE(p.y(), 1000) << p.x();
            ASSERT_LE(p.y(), 1060) << p.x();
        }
    // The temperature's two levels meet in the middle of the lap and at its ends.
    const std::vector<QPointF> temp = test::pointsOf(test::curvesOf(GRAPHP_GRAPH_TEMP).at(0));
    for (const QPointF& p : temp) {
        if (std::isnan(p.y()) || p.x() <= 100 || p.x() >= 32700) continue;
        ASSERT_EQ(p.y(), 20) << p.x();
    }
}

TEST_F(GraphPanel, InitPanelGraphClearsEveryGraphAndRestartsTheCounter) {
    for (int f = 0; f < 5; ++f) {
        setFrame(f);
        SetPanelGraphData();
    }
    for (const Signal& s : kSignals) ASSERT_GT(ui::pointCount(s.graph), 0);

    setFrame(7);
    InitPanelGraph();
    EXPECT_EQ(graphcnt, 0);
    EXPECT_EQ(bufcnt[0], 0);
    EXPECT_EQ(bufcnt[1], 0);
    for (int s = 0; s < 7; ++s) {
        EXPECT_EQ(ui::plotCount(kSignals[s].graph), 0) << s;
        EXPECT_EQ(ui::pointCount(kSignals[s].graph), 0) << s;
        EXPECT_EQ(kSignals[s].buf[0], valueOf(7, s));
        EXPECT_EQ(kSignals[s].buf[1], valueOf(7, s));
    }

    setFrame(8);
    SetPanelGraphData();
    for (int s = 0; s < 7; ++s) {
        const std::vector<QCPCurve*> curves = test::curvesOf(kSignals[s].graph);
        ASSERT_EQ(curves.size(), 1u);
        const std::vector<QPointF> expected = {{0, double(valueOf(8, s))},
                                               {0, double(valueOf(8, s))}};
        EXPECT_EQ(test::pointsOf(curves[0]), expected) << s;
    }
}

TEST_F(GraphPanel, SignalRingShowsExactlyOneGraph) {
    // A value the ring does not offer (one the program never puts there) falls back to red.
    ui::insertItem(GRAPHP_SIGNAL, -1, "?", 9);
    struct Case {
        int value, shown;
    };
    const Case cases[] = {{4, 4}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 5}, {6, 6}, {9, 0}, {2, 2}};
    for (const Case& c : cases) {
        test::chooseValue(GRAPHP_SIGNAL, c.value);
        for (int s = 0; s < 7; ++s)
            EXPECT_EQ(ui::isVisible(kSignals[s].graph), s == c.shown)
                << "signal " << c.value << ", graph " << s;
    }
}

TEST_F(GraphPanel, ShowGraphAndCloseSwapTheDisplayArea) {
    const int32_t* pages[] = {&datapanel, &graphpanel, &teachpanel1, &teachpanel2};
    auto shown = [&] {
        int page = 0, count = 0;
        for (int p = 0; p < 4; ++p)
            if (ui::isPanelVisible(*pages[p])) page = p + 1, ++count;
        return count == 1 ? page : -count;
    };
    ASSERT_EQ(shown(), 1);

    test::ScriptedResponder popups;
    QTest::mouseClick(ui::controlWidget(DATAP_SHOWGRAPH), Qt::RightButton);
    EXPECT_EQ(shown(), 1);  // help only
    EXPECT_EQ(popups.count("INFO!", " Switch to a graphical display for each signal."), 1);

    test::click(DATAP_SHOWGRAPH);
    EXPECT_EQ(shown(), 2);

    QTest::mouseClick(ui::controlWidget(GRAPHP_CLOSE), Qt::RightButton);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(popups.count("INFO!", " Close PANEL and return to MAIN PANEL. "), 1);

    test::click(GRAPHP_CLOSE);
    EXPECT_EQ(shown(), 1);
}

}  // namespace

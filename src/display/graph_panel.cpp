// ---- GRAPHP: the recorded-signal graphs ---------------------------------------------------------
// The recorder stores frames one at a time; each stored frame adds its segment to each of the
// seven graphs, from the previous frame's value to this one's. All seven keep drawing while
// hidden, so choosing another signal shows its whole recording at once.
//
// A graph does not keep a point per frame: a triggered recording makes hundreds a second for
// hours. Each signal's line is the outline of its samples over the counter's 65536 values
// (display/trace_outline.h), a few thousand points however long the recording, followed by
// the segments that ran back from 65535 to 0 at the laps, one per level they ran at. Each
// frame rewrites the two points of its column, in place.
#include "display/graph_panel.h"

#include <algorithm>
#include <bitset>
#include <limits>
#include <vector>

#include "common/bindings.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "display/trace_outline.h"
#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

uint16_t graphcnt;
uint16_t bufcnt[2];
uint16_t bufr[2], bufg[2], bufb[2], bufx[2], bufy[2], bufint[2], buftemp[2];

namespace {

constexpr int kDisplayPageData = 1;   // DATAP in the display area
constexpr int kDisplayPageGraph = 2;  // GRAPHP in the display area
constexpr int kSegmentThickness = 1;

// One recorded signal: its graph, its value display, its two-value buffer, the frame variable
// it follows and the colour of its line. Indexed by the value of GRAPHP_SIGNAL.
struct Signal {
    int graph;
    int display;
    uint16_t* buf;
    const uint16_t* value;
    int colour;
};
const Signal kSignals[] = {
    {GRAPHP_GRAPH_RED, GRAPHP_RED, bufr, &dataR, 0xFF0000},
    {GRAPHP_GRAPH_GREEN, GRAPHP_GREEN, bufg, &dataG, 0x00FF00},
    {GRAPHP_GRAPH_BLUE, GRAPHP_BLUE, bufb, &dataB, 0x0000FF},
    {GRAPHP_GRAPH_X, GRAPHP_X, bufx, &dataX, 0xFF0000},
    {GRAPHP_GRAPH_Y, GRAPHP_Y, bufy, &dataY, 0x00FF00},
    {GRAPHP_GRAPH_INT, GRAPHP_INT, bufint, &dataINT, 0x008080},
    {GRAPHP_GRAPH_TEMP, GRAPHP_TEMP, buftemp, &dataTemp, 0x008080},
};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);

// What a signal's line holds: the outline's columns, two points each, then three points per
// lap segment (a break, its start, its end).
struct Line {
    TraceOutline outline;
    std::vector<uint16_t> lapLevels;  // the levels of the lap segments, in order
    std::bitset<65536> hasLap;        // a lap segment at this level is drawn
};
Line lines[kSignalCount];
constexpr int kLapPoints = 3;

int pointsOf(const Line& l) {
    return TraceOutline::kPointsPerColumn * l.outline.columns() +
           kLapPoints * int(l.lapLevels.size());
}

// The points of columns [first, last) onto the line of signal s.
void drawColumns(const Signal& s, const Line& l, int first, int last) {
    constexpr int kBatch = 64;
    double xs[TraceOutline::kPointsPerColumn * kBatch], ys[TraceOutline::kPointsPerColumn * kBatch];
    const int total = pointsOf(l);
    for (int c = first; c < last; c += kBatch) {
        const int n = std::min(kBatch, last - c);
        for (int i = 0; i < n; ++i)
            l.outline.points(c + i, xs + TraceOutline::kPointsPerColumn * i,
                             ys + TraceOutline::kPointsPerColumn * i);
        ui::setLinePoints(s.graph, TraceOutline::kPointsPerColumn * c, xs, ys,
                          TraceOutline::kPointsPerColumn * n, total, s.colour, kSegmentThickness);
    }
}

// Lap segment j: from (65535, level) back to (0, level).
void drawLap(const Signal& s, const Line& l, int j) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double y = l.lapLevels[size_t(j)];
    const double xs[kLapPoints] = {nan, 65535.0, 0.0}, ys[kLapPoints] = {nan, y, y};
    const int at = TraceOutline::kPointsPerColumn * l.outline.columns() + kLapPoints * j;
    ui::setLinePoints(s.graph, at, xs, ys, kLapPoints, pointsOf(l), s.colour, kSegmentThickness);
}

void addToLine(const Signal& s, Line& l, uint16_t fromX, uint16_t toX) {
    const int columnsBefore = l.outline.columns();
    const TraceOutline::Change c = l.outline.add(toX, s.buf[1]);
    if (l.outline.columns() != columnsBefore && !l.lapLevels.empty()) {
        // The lap segments move behind the new columns.
        drawColumns(s, l, c.first, l.outline.columns());
        for (int j = 0; j < int(l.lapLevels.size()); ++j) drawLap(s, l, j);
    } else if (c.last > c.first) {
        drawColumns(s, l, c.first, c.last);
    }
    // A segment running back (from the counter's last value to 0) crosses the whole graph
    // at the level of the lap's first sample; one line per level.
    if (toX < fromX && !l.hasLap[s.buf[1]]) {
        l.hasLap[s.buf[1]] = true;
        l.lapLevels.push_back(s.buf[1]);
        drawLap(s, l, int(l.lapLevels.size()) - 1);
    }
}

}  // namespace

void InitPanelGraph() {
    graphcnt = 0;
    bufcnt[0] = bufcnt[1] = 0;
    for (int i = 0; i < kSignalCount; ++i) {
        const Signal& s = kSignals[i];
        ui::deletePlots(s.graph);
        s.buf[0] = s.buf[1] = *s.value;
        lines[i].outline.clear();
        lines[i].lapLevels.clear();
        lines[i].hasLap.reset();
    }
}

void SetPanelGraphData() {
    for (const Signal& s : kSignals) ui::setValue(s.display, *s.value);

    bufcnt[0] = bufcnt[1];
    bufcnt[1] = graphcnt;
    for (const Signal& s : kSignals) {
        s.buf[0] = s.buf[1];
        s.buf[1] = *s.value;
        // The first sample of a recording (and of every lap of the counter) has no
        // predecessor: its segment shrinks to a point.
        if (graphcnt == 0) s.buf[0] = s.buf[1];
    }

    for (int i = 0; i < kSignalCount; ++i) addToLine(kSignals[i], lines[i], bufcnt[0], bufcnt[1]);

    ++graphcnt;  // 16 bits: after 65535 the next sample is 0 again
}

void SetGraphVisible() {
    int selected = ui::intValue(GRAPHP_SIGNAL);
    if (selected < 0 || selected >= kSignalCount) selected = 0;  // red
    for (const Signal& s : kSignals) ui::setVisible(s.graph, false);
    ui::setVisible(kSignals[selected].graph, true);
}

// ---- callbacks (help texts on a right click come from the panel tables) ------------------------

int CBF_EditSignal(int, int, int event) {
    if (event == ui::EventCommit) SetGraphVisible();
    return 0;
}

int CBF_ButtonShowGraph(int, int, int event) {
    if (event == ui::EventCommit) ShowChildPanelDisp(kDisplayPageGraph);
    return 0;
}

int CBF_ButtonGpClose(int, int, int event) {
    if (event == ui::EventCommit) ShowChildPanelDisp(kDisplayPageData);
    return 0;
}

int CBF_PanelGraphGraph(int, int, int) { return 0; }

int CBF_GRAPHP(int, int) { return 0; }

void BindGraphPanelCallbacks() {
    static const ui::CallbackBinding kControls[] = {
        {"CBF_EditSignal", CBF_EditSignal},
        {"CBF_ButtonShowGraph", CBF_ButtonShowGraph},
        {"CBF_ButtonGpClose", CBF_ButtonGpClose},
        {"CBF_PanelGraphGraph", CBF_PanelGraphGraph},
    };
    static const ui::PanelCallbackBinding kPanels[] = {
        {"CBF_GRAPHP", CBF_GRAPHP},
    };
    ui::bindCallbacks(kControls, int(sizeof kControls / sizeof kControls[0]));
    ui::bindPanelCallbacks(kPanels, int(sizeof kPanels / sizeof kPanels[0]));
}

}  // namespace velmora

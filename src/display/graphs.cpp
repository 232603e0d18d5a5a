// ---- graph histories and the data page's graphs ------------------------------------------------
#include "display/graphs.h"

#include <cstring>

#include "common/globals.h"
#include "common/live_graphs.h"
#include "display/sides_view.h"
#include "display/zoom.h"
#include "params/modes.h"
#include "params/variables.h"
#include "params/visibility.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

double rawbuf[kHistoryValues];
double intbuf[kHistoryValues];

namespace {

double keptRaw[kHistoryValues];  // the histories as a replay found them
double keptInt[kHistoryValues];

// Exactly the history: one more point would keep the previous frame's newest sample at the
// left edge, a spike from the newest value down to the oldest.
constexpr int kChartPointsPerScreen = kHistorySamples;
constexpr int kDiagonalColour = 0xA0A0A0;
constexpr int kDiagonalThickness = 3;
constexpr int kBandColour = 0x408080;

bool spaceMode() { return IsSpaceMode(paraCalcmode); }

// Tolerance word of a row: the circle's radius. CTO / siTO in the plane modes, TOL in the
// three-coordinate modes.
int toleranceWord() { return spaceMode() ? 3 : 2; }

// The intensity band of the selected teach-table row, read from the grid as the operator
// sees it (not from paraTeachTable, which follows only at the next GetPanelValues).
void bandOfSelectedRow(int upperLimit, double* upper, double* lower) {
    RefreshCalcMode();
    const int row = ui::intValue(TTP_NO) + 1;
    const int valueCol = spaceMode() ? 3 : 4;
    const int32_t v = int32_t(ui::cellValue(TTP_TABLE, valueCol, row));
    const int32_t t = int32_t(ui::cellValue(TTP_TABLE, valueCol + 1, row));
    int32_t up = v + t, lo = v - t;
    if (up > upperLimit) up = upperLimit;
    if (lo < 0) lo = 0;
    *upper = up;
    *lower = lo;
}

// Drops the oldest sample of an interleaved history and appends (a, b, c) as the newest.
void shiftIn(double* buf, double a, double b, double c) {
    std::memmove(buf, buf + 3, sizeof(double) * (kHistoryValues - 3));
    buf[kHistoryValues - 3] = a;
    buf[kHistoryValues - 2] = b;
    buf[kHistoryValues - 1] = c;
}

}  // namespace

void InitGraphBuffers() {
    double upper, lower;
    bandOfSelectedRow(4095, &upper, &lower);
    shiftIn(rawbuf, dataR, dataG, dataB);
    shiftIn(intbuf, dataINT, upper, lower);
}

void KeepGraphHistories() {
    std::memcpy(keptRaw, rawbuf, sizeof rawbuf);
    std::memcpy(keptInt, intbuf, sizeof intbuf);
}

void RestoreGraphHistories() {
    std::memcpy(rawbuf, keptRaw, sizeof rawbuf);
    std::memcpy(intbuf, keptInt, sizeof intbuf);
}

void ShowGraph() {
    switch (source) {
        case 0:
            ui::setPointsPerScreen(DATAP_CHART_RGB, kChartPointsPerScreen);
            ui::plotStripChart(DATAP_CHART_RGB, rawbuf, kHistoryValues);
            break;
        case 1:
            ui::setCursor(DATAP_GRAPH_XY, dataX, dataY);
            break;
        case 2:
            ui::setPointsPerScreen(DATAP_CHART_INT, kChartPointsPerScreen);
            ui::plotStripChart(DATAP_CHART_INT, intbuf, kHistoryValues);
            break;
        case 3:
            ShowGraphData2();
            break;
        default:
            break;
    }
    if (spaceMode()) ShowGraph3SidesView();
}

void ShowGraphData2() {
    const ZoomView v = TeachGraphView(paraTeachTable, anzVec, toleranceWord(), dataX, dataY);
    ui::setAxisRange(DATAP_GRAPH_TEACH, v.xMin, v.xMax, v.yMin, v.yMax);
    ui::setCursor(DATAP_GRAPH_TEACH, dataX, dataY);
    ui::setCursor(DATAP_GRAPH_INTBAND, dataINT, 50.0);
}

void DrawToleranceCircles(int control, int row) {
    const uint16_t* w = paraTeachTable[row];
    const double x = w[0], y = w[1], r = w[toleranceWord()];
    const int colour = sicolarr[row];
    // Three outlines a hair apart make one bold circle.
    ui::plotArc(control, x - r, y - r, x + r, y + r, colour);
    ui::plotArc(control, x - r + 0.025, y - r + 0.025, x + r + 0.025, y + r + 0.025, colour);
    ui::plotArc(control, x - r + 0.05, y - r + 0.05, x + r + 0.005, y + r + 0.005, colour);
}

void InitGraphs() {
    InitGraphInt2();
    for (const LiveGraph& graph : kLiveGraphs)
        if (IsPlane(graph)) ui::deletePlots(graph.control);
    RefreshCalcMode();
    if (paraCalcmode == kCalcXyInt || paraCalcmode == kCalcXyzInt) {
        static double x[4096], y[4096];
        for (int i = 0; i < 4096; ++i) x[i] = xramp[i], y[i] = yramp[i];
        ui::plotLine(DATAP_GRAPH_XY, x, y, 4096, kDiagonalColour, kDiagonalThickness);
    }
    if (spaceMode()) DrawSidesViewCircles();
    for (int i = 0; i < anzVec; ++i) DrawToleranceCircles(DATAP_GRAPH_TEACH, i);
}

void InitGraphInt2() {
    double upper, lower;
    bandOfSelectedRow(4096, &upper, &lower);
    ui::deletePlots(DATAP_GRAPH_INTBAND);
    ui::plotRectangle(DATAP_GRAPH_INTBAND, lower, 0.0, upper, 100.0, kBandColour, kBandColour);
}

}  // namespace velmora

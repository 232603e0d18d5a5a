// ---- the 3-sides view ---------------------------------------------------------------------------
// In the three-coordinate calculation modes a taught colour is a sphere of radius TOL around
// (word 0, word 1, word 2). The view projects the spheres onto the X/Y, X/INT and Y/INT planes
// as circles and follows the current point with each graph's cursor. The circles are drawn
// only when the teach table's drawing is renewed; per frame the three graphs just zoom, the
// cursors move and the R, G, B chart is replotted from the history.
#include "display/sides_view.h"

#include "common/bindings.h"
#include "common/globals.h"
#include "common/live_graphs.h"
#include "display/graphs.h"
#include "display/zoom.h"
#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr int kTolWord = 3;                             // TOL, the sphere's radius
constexpr int kChartPointsPerScreen = kHistorySamples;  // exactly the history, as the data page

// The projections, from the live graphs: a graph and the two coordinates (= teach words) on
// its axes.
struct Projections {
    LiveGraph graph[3];
};
constexpr Projections projections() {
    Projections p{};
    int n = 0;
    for (const LiveGraph& g : kLiveGraphs)
        if (g.sidesView && n < 3) p.graph[n++] = g;
    return p;
}
constexpr Projections kProjections = projections();

int rowCount() { return anzVec < kVectors ? int(anzVec) : kVectors; }

}  // namespace

void DrawSidesViewCircles() {
    for (int i = 0; i < rowCount(); ++i) {
        const uint16_t* w = paraTeachTable[i];
        const double r = w[kTolWord];
        for (const LiveGraph& p : kProjections.graph) {
            const double x = w[p.x], y = w[p.y];
            ui::plotArc(p.control, x - r, y - r, x + r, y + r, sicolarr[i]);
        }
    }
}

void ShowGraph3SidesView() {
    const int rows = rowCount();
    const int32_t current[3] = {dataX, dataY, dataINT};
    ZoomAxis axis[3];
    for (int k = 0; k < 3; ++k)
        axis[k] = FitAxis(TaughtExtent(paraTeachTable, rows, k, kTolWord), current[k]);

    // Both axes of a projection get the larger of the two extents: the graphs are square,
    // so the circles stay round.
    for (const LiveGraph& p : kProjections.graph) {
        const ZoomView v = SquareView(axis[p.x], axis[p.y]);
        ui::setAxisRange(p.control, v.xMin, v.xMax, v.yMin, v.yMax);
    }

    int32_t lo, hi;
    ChartRange(rawbuf, kHistoryValues, &lo, &hi);
    ui::setYRange(P3SIDESVIEW_CHART_RGB, lo, hi);

    for (const LiveGraph& p : kProjections.graph)
        ui::setCursor(p.control, current[p.x], current[p.y]);

    ui::setPointsPerScreen(P3SIDESVIEW_CHART_RGB, kChartPointsPerScreen);
    ui::plotStripChart(P3SIDESVIEW_CHART_RGB, rawbuf, kHistoryValues);
}

// ---- callbacks (help texts on a right click come from the panel table) -------------------------

// The close box only hides the window; the data page's source 3 or a calculation mode with
// three coordinates brings it back, and it keeps being updated meanwhile.
int CBF_P3SIDESVIEW(int panel, int event) {
    if (event == ui::EventClose) ui::hidePanel(panel);
    return 0;
}

int CBF_Graph3SidesView(int, int, int) { return 0; }

void BindSidesViewCallbacks() {
    static const ui::CallbackBinding kControls[] = {
        {"CBF_Graph3SidesView", CBF_Graph3SidesView},
    };
    static const ui::PanelCallbackBinding kPanels[] = {
        {"CBF_P3SIDESVIEW", CBF_P3SIDESVIEW},
    };
    ui::bindCallbacks(kControls, int(sizeof kControls / sizeof kControls[0]));
    ui::bindPanelCallbacks(kPanels, int(sizeof kPanels / sizeof kPanels[0]));
}

}  // namespace velmora

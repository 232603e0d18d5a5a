// ---- GRAPHP: the recorded-signal graphs ---------------------------------------------------------
// The recorder stores frames one at a time; each stored frame adds one short segment to each
// of the seven graphs, from the previous frame's value to this one's. All seven keep drawing
// while hidden, so choosing another signal shows its whole recording at once.
#include "display/graph_panel.h"

#include "common/bindings.h"
#include "common/globals.h"
#include "common/navigation.h"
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

}  // namespace

void InitPanelGraph() {
    graphcnt = 0;
    bufcnt[0] = bufcnt[1] = 0;
    for (const Signal& s : kSignals) {
        ui::deletePlots(s.graph);
        s.buf[0] = s.buf[1] = *s.value;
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

    const double x[2] = {double(bufcnt[0]), double(bufcnt[1])};
    for (const Signal& s : kSignals) {
        const double y[2] = {double(s.buf[0]), double(s.buf[1])};
        ui::plotLine(s.graph, x, y, 2, s.colour, kSegmentThickness);
    }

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

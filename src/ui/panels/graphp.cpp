// GRAPHP: the recorder's signal graphs (display page 2). The signal ring picks which of the
// seven graphs is shown; the seven displays hold the values of the last recorded frame.
#include <iterator>

#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

constexpr const char* kInfo = "INFO!";
constexpr const char* kGraphHelp = " Displays the signals selected with SIGNAL. ";

// Items 3..5 are renamed to "s", "i", "M" in the s/i calculation modes.
constexpr ui::RingItem kSignals[] = {
    {"RED", 0}, {"GREEN", 1}, {"BLUE", 2}, {"X", 3}, {"Y", 4}, {"INT", 5}, {"TEMP", 6},
};

constexpr int kL = 12, kW = layout::kDispWidth - 2 * kL;  // 620
constexpr int kH = layout::kRowHeight, kBtnH = layout::kButtonHeight;

// Signal ring and CLOSE on the first row, the seven value displays on the second.
constexpr int kRow1 = 26, kRow2 = 76;
constexpr int kDispW = 80, kDispStep = 90;  // 7 displays: 12 .. 632
// The seven graphs share one area; only the selected signal's graph is visible, the
// others keep drawing while hidden so switching shows a signal's whole history.
constexpr int kGraphTop = 112, kGraphH = layout::kDispHeight - kGraphTop - 12;

// x is the sample number of the recording; both axes follow the data.
constexpr const char* kAxes[] = {"SAMPLE", ""};

const ui::ControlDef kControls[] = {
    CTL(GRAPHP_SIGNAL, Ring, "SIGNAL", kRow1, kL, 140, kH)
        .cb("CBF_EditSignal")
        .help(kInfo, " Select Signal to be displayed in the graph. ")
        .ring(kSignals, int(std::size(kSignals)))
        .range(0, 6, 0),
    CTL(GRAPHP_RED, NumericDisplay, "RED", kRow2, kL + 0 * kDispStep, kDispW, kH),
    CTL(GRAPHP_GREEN, NumericDisplay, "GREEN", kRow2, kL + 1 * kDispStep, kDispW, kH),
    CTL(GRAPHP_BLUE, NumericDisplay, "BLUE", kRow2, kL + 2 * kDispStep, kDispW, kH),
    CTL(GRAPHP_X, NumericDisplay, "X", kRow2, kL + 3 * kDispStep, kDispW, kH),
    CTL(GRAPHP_Y, NumericDisplay, "Y", kRow2, kL + 4 * kDispStep, kDispW, kH),
    CTL(GRAPHP_INT, NumericDisplay, "INT", kRow2, kL + 5 * kDispStep, kDispW, kH),
    CTL(GRAPHP_TEMP, NumericDisplay, "TEMP", kRow2, kL + 6 * kDispStep, kDispW, kH),
    // Titles name both readings of the coordinate graphs, as the record file's header does.
    CTL(GRAPHP_GRAPH_RED, Graph, "RED", kGraphTop, kL, kW, kGraphH)
        .cb("CBF_PanelGraphGraph")
        .help(kInfo, kGraphHelp)
        .axes(kAxes)
        .grows(ui::GrowXY),
    CTL(GRAPHP_GRAPH_GREEN, Graph, "GREEN", kGraphTop, kL, kW, kGraphH)
        .cb("CBF_PanelGraphGraph")
        .help(kInfo, kGraphHelp)
        .axes(kAxes)
        .hidden()
        .grows(ui::GrowXY),
    CTL(GRAPHP_GRAPH_BLUE, Graph, "BLUE", kGraphTop, kL, kW, kGraphH)
        .cb("CBF_PanelGraphGraph")
        .help(kInfo, kGraphHelp)
        .axes(kAxes)
        .hidden()
        .grows(ui::GrowXY),
    CTL(GRAPHP_GRAPH_X, Graph, "X s", kGraphTop, kL, kW, kGraphH)
        .cb("CBF_PanelGraphGraph")
        .help(kInfo, kGraphHelp)
        .axes(kAxes)
        .hidden()
        .grows(ui::GrowXY),
    CTL(GRAPHP_GRAPH_Y, Graph, "Y i", kGraphTop, kL, kW, kGraphH)
        .cb("CBF_PanelGraphGraph")
        .help(kInfo, kGraphHelp)
        .axes(kAxes)
        .hidden()
        .grows(ui::GrowXY),
    CTL(GRAPHP_GRAPH_INT, Graph, "INT M", kGraphTop, kL, kW, kGraphH)
        .cb("CBF_PanelGraphGraph")
        .help(kInfo, kGraphHelp)
        .axes(kAxes)
        .hidden()
        .grows(ui::GrowXY),
    CTL(GRAPHP_GRAPH_TEMP, Graph, "TEMP", kGraphTop, kL, kW, kGraphH)
        .cb("CBF_PanelGraphGraph")
        .help(kInfo, kGraphHelp)
        .axes(kAxes)
        .hidden()
        .grows(ui::GrowXY),
    CTL(GRAPHP_CLOSE, CommandButton, "CLOSE", kRow1 - 1, kL + kW - 100, 100, kBtnH)
        .cb("CBF_ButtonGpClose")
        .help(kInfo, " Close PANEL and return to MAIN PANEL. "),
};

}  // namespace

namespace ui {

extern const PanelDef kGraphpDef = {
    GRAPHP,
    "GRAPHP",
    "RECORDED SIGNALS",
    layout::kDispWidth,
    layout::kDispHeight,
    "CBF_GRAPHP",
    kControls,
    int(std::size(kControls)),
    false,
    GrowXY,
};

}  // namespace ui

// TEACHP2: the recorded-value teach page (display page 4). Recorded frames as dots in three
// projections; a cursor picks one, whose values can be taught into the colour teach table.
// The labels below are those of calculation mode 0; the teach-panel set-up renames them.
#include <iterator>

#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

constexpr const char* kInfo = "INFO!";
constexpr const char* kGraphHelp =
    "Display for recorded values. \nMove cursor to select a position \nwhich should be teached "
    "to the table.";

// A 2 x 2 grid of square cells: three graphs, and the controls in the lower right cell.
constexpr int kL = 12, kW = layout::kDispWidth - 2 * kL;  // 620
constexpr int kCell = 306, kRightL = kL + kW - kCell, kTop = 12, kLowTop = kTop + kCell + 8;
constexpr int kH = layout::kRowHeight, kBtnH = layout::kButtonHeight;

// Lower right cell: three columns of 98 px.
constexpr int kColW = 98, kColStep = 104;
constexpr int kValuesTop = kLowTop + 26, kCountTop = kValuesTop + 54, kRowNoTop = kCountTop + 62;
constexpr int kCloseTop = kLowTop + kCell - kBtnH;

// The cursors snap to the recorded dots, so a cursor position always names one entry.
// The axes follow the recorded values.
const ui::ControlDef kControls[] = {
    CTL(TEACHP2_START, CommandButton, "START", kCountTop - 1, kRightL + kColStep, kColW, kBtnH)
        .cb("CBF_ButtonTP2Start")
        .help(kInfo, " Start recording of values \n and displaying in the graphs."),
    CTL(TEACHP2_RESET, CommandButton, "RESET", kCountTop - 1, kRightL + 2 * kColStep, kColW, kBtnH)
        .cb("CBF_ButtonTP2Reset")
        .help(kInfo, " Reset graphs and counter."),
    CTL(TEACHP2_TEACH, CommandButton, "TEACH", kRowNoTop - 1, kRightL + kColStep, kColW + kColStep,
        kBtnH)
        .cb("CBF_ButtonTP2Teach")
        .help(kInfo,
              "Teach cursor position to the \nCOLOR TEACH TABLE row selected \nin the ROW No.: "
              "function field."),
    CTL(TEACHP2_CLOSE, CommandButton, "CLOSE", kCloseTop, kRightL + 2 * kColStep, kColW, kBtnH)
        .cb("CBF_ButtonCloseTeachPanel")
        .help(kInfo, " Close PANEL and return to MAIN PANEL. "),
    CTL(TEACHP2_GRAPHXY, Graph, "X/Y", kTop, kL, kCell, kCell)
        .cb("CBF_GraphXYTP2")
        .help(kInfo, kGraphHelp)
        .grows(ui::GrowXY),
    CTL(TEACHP2_GRAPHXINT, Graph, "X/INT", kTop, kRightL, kCell, kCell)
        .cb("CBF_GraphXIntTP2")
        .help(kInfo, kGraphHelp)
        .grows(ui::GrowXY),
    CTL(TEACHP2_GRAPHYINT, Graph, "Y/INT", kLowTop, kL, kCell, kCell)
        .cb("CBF_GraphYIntTP2")
        .help(kInfo, kGraphHelp)
        .grows(ui::GrowXY),
    CTL(TEACHP2_COUNTER, NumericDisplay, "RECORDED", kCountTop, kRightL, kColW, kH)
        .cb("CBF_DispTP2Counter")
        .help(kInfo, " Displays the amount of recorded values. ")
        .range(0, 60000, 0),
    CTL(TEACHP2_ROWNO, Numeric, "ROW No.:", kRowNoTop, kRightL, kColW, kH)
        .cb("CBF_EditTPRowNo")
        .help(kInfo, " Select row in COLOR TEACH TABLE.")
        .range(0, 30, 0),
    CTL(TEACHP2_X, NumericDisplay, "X", kValuesTop, kRightL, kColW, kH),
    CTL(TEACHP2_Y, NumericDisplay, "Y", kValuesTop, kRightL + kColStep, kColW, kH),
    CTL(TEACHP2_INT, NumericDisplay, "INT", kValuesTop, kRightL + 2 * kColStep, kColW, kH),
};

}  // namespace

namespace ui {

extern const PanelDef kTeachp2Def = {
    TEACHP2,
    "TEACHP2",
    "TEACH RECORDED VALUES",
    layout::kDispWidth,
    layout::kDispHeight,
    "CBF_TEACHP2",
    kControls,
    int(std::size(kControls)),
    false,
    GrowXY,
};

}  // namespace ui

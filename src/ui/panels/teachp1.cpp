// TEACHP1: the mean-value teach page (display page 3). Captured frames, their means and
// largest deviations, the choice of tolerances and the target row of the colour teach table.
// The labels below are those of calculation mode 0; the teach-panel set-up renames them.
#include <iterator>

#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

// Defines the mean-value teach page as constant data, from the lists behind its two rings to the
// control table and the panel definition. The controls follow the work from top to bottom: CAPTURE
// adds a frame to the large table, the small table and the two deviation displays summarise what
// was captured, and TEACH assigns the means to the chosen row. For each of the two tolerances a
// ring decides whether the typed value, the measured deviation, their sum or nothing is passed on.
constexpr const char* kInfo = "INFO!";

// Columns 4..6 become "s", "i", "M" in the s/i calculation modes.
constexpr const char* kColumns[] = {"R", "G", "B", "X", "Y", "INT"};

// Items 0..2 are renamed per calculation mode; NO CHANGE keeps its text.
constexpr ui::RingItem kCtoWith[] = {
    {"VALUE CTO", 0},
    {"d (X/Y)", 1},
    {"d (X/Y)+VALUE CTO", 2},
    {"NO CHANGE", 3},
};
// The values match those of the CTO ring, so 0 is the typed value, 1 the measured deviation, 2
// their sum and 3 leaves the tolerance alone. With a deviation of 40 and a typed value of 100, the
// help describes choice 2 as giving 140.
constexpr ui::RingItem kItoWith[] = {
    {"VALUE ITO", 0},
    {"d INT", 1},
    {"d INT+VALUE ITO", 2},
    {"NO CHANGE", 3},
};

// The same margin of 12 is kept on both sides, so the content reaches from 12 to 632.
constexpr int kL = 12, kW = layout::kDispWidth - 2 * kL;  // 620
constexpr int kH = layout::kRowHeight, kBtnH = layout::kButtonHeight;

// Live values and the frame counter, then the capture buttons, the two tables, and at the
// bottom one row per tolerance (deviation, source ring, typed value) beside row and TEACH.
constexpr int kLiveTop = 26, kDispW = 80, kDispStep = 88;
// The step is the width plus a gap of 8, which puts the three buttons at 12, 140 and 268. Changing
// the width without the step would close the gap or make them overlap.
constexpr int kCaptureTop = 62, kCaptureW = 120, kCaptureStep = 128;
constexpr int kValuesTop = 114, kValuesH = 320;
// Each top is worked out from the block above it: the value table ends at 114 + 320 = 434, and 28
// more leaves room for the 18 px label and a gap of 10. The means are therefore at 462 and the
// tolerance rows at 540 and 592. A taller value table pushes everything below it down, so the page
// height has to allow for it.
constexpr int kMeanTop = kValuesTop + kValuesH + 28, kMeanH = 50;
constexpr int kCtoTop = kMeanTop + kMeanH + 28, kItoTop = kCtoTop + 52;
// Within a tolerance row each part starts 12 after the one before: deviation 12 to 122, ring 134
// to 344, typed value 356 to 456.
constexpr int kDeltaW = 110, kRingL = kL + kDeltaW + 12, kRingW = 210;
constexpr int kValueL = kRingL + kRingW + 12, kValueW = 100;
// The left edge is fixed and the width derived, so the block ends at 632 like the tables. The left
// edge must stay beyond 456, where the typed values end.
constexpr int kTeachL = 480, kTeachW = kL + kW - kTeachL;  // 152
constexpr int kCloseW = 100;

// Both tables use the same six column names and the same width, and both grow sideways, so a mean
// stays under the values it was formed from; only the value table also grows in height. Its 100
// rows and the FRAMES limit of 100 belong together and have to be changed together. ROW No. stops
// at 30 because the teach table's rows are counted from 0 to 30. Both typed tolerances start at
// 100 and both rings at 0, so the typed values are what is taught until another choice is made.
const ui::ControlDef kControls[] = {
    CTL(TEACHP1_CAPTURE, CommandButton, "CAPTURE", kCaptureTop, kL, kCaptureW, kBtnH)
        .cb("CBF_ButtonTP1Capture")
        .help(kInfo,
              " Get frame of R,G,B,X,Y,INT \n respectively R,G,B,s,i,M \n and assign to table. "),
    CTL(TEACHP1_UNDO, CommandButton, "UNDO", kCaptureTop, kL + kCaptureStep, kCaptureW, kBtnH)
        .cb("CBF_ButtonTP1Undo")
        .help(kInfo, " Remove the last frame from table. "),
    CTL(TEACHP1_RESET, CommandButton, "RESET", kCaptureTop, kL + 2 * kCaptureStep, kCaptureW, kBtnH)
        .cb("CBF_ButtonTP1ResetTable")
        .help(kInfo, " Set all table cells to 0."),
    CTL(TEACHP1_TEACH, CommandButton, "TEACH", kItoTop - 1, kTeachL, kTeachW, kBtnH)
        .cb("CBF_ButtonTP1Teach")
        .help(kInfo,
              " Mean values are assigned to the \n COLOR TEACH TABLE row selected \n in the ROW "
              "No.: function field."),
    CTL(TEACHP1_CLOSE, CommandButton, "CLOSE", kLiveTop - 1, kL + kW - kCloseW, kCloseW, kBtnH)
        .cb("CBF_ButtonCloseTeachPanel")
        .help(kInfo, " Close PANEL and return to MAIN PANEL. "),
    CTL(TEACHP1_VALUES, Table, "CAPTURED VALUES", kValuesTop, kL, kW, kValuesH)
        .cb("CBF_GridTP1Values")
        .help(kInfo, " Table to list the captured values. ")
        .table(100, 6, kColumns)
        .grows(ui::GrowXY),
    CTL(TEACHP1_MEAN, Table, "MEAN VALUES", kMeanTop, kL, kW, kMeanH)
        .cb("CBF_GridTP1Mean")
        .help(kInfo, " Table to list the mean values. ")
        .table(1, 6, kColumns)
        .grows(ui::GrowX),
    CTL(TEACHP1_COUNTER, NumericDisplay, "FRAMES", kLiveTop, kL + 3 * kDispStep + 12, kDispW, kH)
        .cb("CBF_DispTP1Counter")
        .help(kInfo, " Displays the amount of captured frames. ")
        .range(0, 100, 0),
    CTL(TEACHP1_MAXDELTAXY, NumericDisplay, "d (X/Y)", kCtoTop, kL, kDeltaW, kH)
        .cb("CBF_DispTP1MaxDeltaXY")
        .help(kInfo, " Displays the maximum (X/Y) to (Xmean/Ymean) distance. Dito (s/i)."),
    CTL(TEACHP1_MAXDELTAINT, NumericDisplay, "d INT", kItoTop, kL, kDeltaW, kH)
        .cb("CBF_DispTP1MaxDeltaInt")
        .help(kInfo, " Displays the maximum INT to INTmean distance. Dito M."),
    CTL(TEACHP1_CTOWITH, Ring, "TEACH CTO WITH", kCtoTop, kRingL, kRingW, kH)
        .cb("CBF_EditTP1TeachCtoWith")
        .help(kInfo,
              " Select which CTO should be transferred  to COLOR TEACH TABLE. \n VALUE CTO will be "
              "assigned to CTO in CTT. \n MAX DELTA (X/Y) will be assigned to CTO in CTT. \n MAX "
              "DELTA (X/Y) + VALUE CTO will be assigned to CTO in CTT. \n NO CHANGE of CTO in "
              "CTT. \n Dito siTO.")
        .ring(kCtoWith, int(std::size(kCtoWith)))
        .range(0, 3, 0),
    CTL(TEACHP1_ITOWITH, Ring, "TEACH ITO WITH", kItoTop, kRingL, kRingW, kH)
        .cb("CBF_EditTP1TeachItoWith")
        .help(kInfo,
              " Select which ITO should be transferred to COLOR TEACH TABLE. \n VALUE ITO will be "
              "assigned to ITO in CTT. \n MAX DELTA INT will be assigned to ITO in CTT. \n MAX "
              "DELTA INT + VALUE ITO will be assigned to ITO in CTT. \n NO CHANGE of ITO in CTT. "
              "\n Dito M.")
        .ring(kItoWith, int(std::size(kItoWith)))
        .range(0, 3, 0),
    CTL(TEACHP1_VALUECTO, Numeric, "VALUE CTO", kCtoTop, kValueL, kValueW, kH)
        .cb("CBF_EditTP1ValueCto")
        .help(kInfo, " Select CTO respectively siTO. ")
        .range(0, 65535, 100),
    CTL(TEACHP1_VALUEITO, Numeric, "VALUE ITO", kItoTop, kValueL, kValueW, kH)
        .cb("CBF_EditTP1ValueIto")
        .help(kInfo, " Select ITO respectively MTO. ")
        .range(0, 65535, 100),
    CTL(TEACHP1_ROWNO, Numeric, "ROW No.:", kCtoTop, kTeachL, kTeachW, kH)
        .cb("CBF_EditTPRowNo")
        .help(kInfo, " Select row in COLOR TEACH TABLE.")
        .range(0, 30, 0),
    // Live values, written with every frame of the live loop.
    CTL(TEACHP1_RED, NumericDisplay, "RED", kLiveTop, kL, kDispW, kH),
    CTL(TEACHP1_GREEN, NumericDisplay, "GREEN", kLiveTop, kL + kDispStep, kDispW, kH),
    CTL(TEACHP1_BLUE, NumericDisplay, "BLUE", kLiveTop, kL + 2 * kDispStep, kDispW, kH),
};

}  // namespace

namespace ui {

// The extern is needed for the registry to see this const object. The false before GrowXY marks it
// like the other pages placed into a window, and the size is that of the display pages, not of the
// narrower settings tabs.
extern const PanelDef kTeachp1Def = {
    TEACHP1,
    "TEACHP1",
    "TEACH MEAN VALUES",
    layout::kDispWidth,
    layout::kDispHeight,
    "CBF_TEACHP1",
    kControls,
    int(std::size(kControls)),
    false,
    GrowXY,
};

}  // namespace ui

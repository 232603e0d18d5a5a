// TTP: the colour teach table page (tab 3). The 31 colour vectors of the sensor, the row that
// teaching writes to, and the teach, show-taught and reset operations.
#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

constexpr const char* kInfo = "INFO!";

// Labels of calculation mode 0; they follow the calculation mode at run time. Column 6 holds
// no value, it only shows the row's indicator colour.
const char* const kTeachColumns[] = {"X", "Y", "CTO", "INT", "ITO", ""};

constexpr int kL = 8, kW = 256, kHalfW = 124, kR = kL + kW - kHalfW;
constexpr int kTableTop = 24, kTableH = 370;
constexpr int kNoTop = kTableTop + kTableH + 22, kTeachTop = kNoTop + 34, kLastTop = kTeachTop + 32;

const ui::ControlDef kControls[] = {
    // Grid row r + 1 is teach-table row r and is labelled r, the number "No.:", C-No and the
    // sensor give it. Every cell starts at 1, as after a reset. The grid scrolls vertically;
    // its narrow columns fit the page width.
    CTL(TTP_TABLE, Table, "COLOR TEACH TABLE", kTableTop, 4, 264, kTableH)
        .cb("CBF_GridCtt")
        .table(31, 6, kTeachColumns)
        .rowNumbers(0)
        .range(0, 65535, 1)
        .grows(ui::GrowY),
    CTL(TTP_NO, Numeric, "No.:", kNoTop, kL, 64, layout::kRowHeight)
        .cb("CBF_EditNo")
        .help(kInfo,
              " Select the current number of a row in the COLOR TEACH TABLE for TEACH DATA TO.")
        .range(0, 30, 0),
    CTL(TTP_AUTOINC, RadioButton, "AUTO INCREMENT", kNoTop, 84, 180, layout::kRowHeight)
        .cb("CBF_RadioInc")
        .help(kInfo, " Auto increment of Edit Field No.:")
        .range(0, 1, 0),
    CTL(TTP_TEACHDATATO, CommandButton, "TEACH DATA TO", kTeachTop, kL, kW, layout::kButtonHeight)
        .cb("CBF_ButtonTeachDataTo")
        .help(kInfo,
              " Current measured values (X,Y,INT respectively s,i,M) are assigned to the \n "
              "COLOR TEACH TABLE row selected in the No.: function field."),
    CTL(TTP_SHOWTAUGHT, CommandButton, "SHOW TAUGHT", kLastTop, kL, kHalfW, layout::kButtonHeight)
        .cb("CBF_ButtonApplyFromAll")
        .help(kInfo,
              " Displays the graph with all the taught colors in the COLOR TEACH TABLE \n and "
              "the corresponding tolerance circles (radius = CTO respectively siTO)."),
    CTL(TTP_RESET, CommandButton, "RESET TABLE", kLastTop, kR, kHalfW, layout::kButtonHeight)
        .cb("CBF_ButtonResetTable")
        .help(kInfo, " Reset the COLOR TEACH TABLE. \n All cells are set to 1."),
};

}  // namespace

namespace ui {

extern const PanelDef kTtpDef = {
    TTP,
    "TTP",
    "COLOR TEACH TABLE",
    layout::kTabWidth,
    layout::kTabHeight,
    "CBF_TTP",
    kControls,
    int(sizeof kControls / sizeof kControls[0]),
    false,
    GrowY,
};

}  // namespace ui

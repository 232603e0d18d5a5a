// PARAP2: sensor parameters 2 (tab 4). The colour-group switch, the group of every teach-table
// row and the hold value (minimum output pulse length) of the failure state and of every row.
#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

constexpr const char* kInfo = "INFO!";

// Column 1 holds the value, column 2 only shows the row's indicator colour.
const char* const kGroupColumns[] = {"GROUP", ""};
const char* const kHoldColumns[] = {"HOLD", ""};

// Group table on the left, hold table on the right, each with its reset under it.
constexpr int kL = 8, kR = 140, kColW = 124, kH = layout::kRowHeight;
constexpr int kTableTop = 80, kTableH = 370, kResetTop = kTableTop + kTableH + 12;

const ui::ControlDef kControls[] = {
    CTL(PARAP2_COLORGROUPS, Switch, "COLOR GROUPS", 30, kL, kColW, kH)
        .cb("CBF_EditColorGroups")
        .help(kInfo, " Activate color groups.  \n Not possible when EVALMODE=COL5.")
        .range(0, 1, 0),
    CTL(PARAP2_HOLDRESETVALUE, Numeric, "HOLD RESET VALUE", 30, kR, kColW, kH)
        .cb("CBF_EditResetHold")
        .help(kInfo, " Table Hold will be set to this value\n when Button RESET is pressed.")
        .range(0, 65535, 0),
    // Row r + 1 is teach-table row r, labelled r as the teach table labels it.
    CTL(PARAP2_GROUPTABLE, Table, "GROUP TABLE", kTableTop, kL, kColW, kTableH)
        .cb("CBF_EditGridGroups")
        .table(31, 2, kGroupColumns)
        .rowNumbers(0)
        .range(0, 65535, 0)
        .grows(ui::GrowY),
    // Row 1 is the failure state, labelled with its colour number 255 as C-No shows it; row
    // r + 2 is teach-table row r, labelled r.
    CTL(PARAP2_HOLDTABLE, Table, "HOLD TABLE", kTableTop, kR, kColW, kTableH)
        .cb("CBF_EditGridHold")
        .help(kInfo, " Select the minimum pulse length when a digital output changes.")
        .table(32, 2, kHoldColumns)
        .rowNumbers(0, "255")
        .range(0, 65535, 0)
        .grows(ui::GrowY),
    CTL(PARAP2_GROUPRESET, CommandButton, "RESET", kResetTop, kL, kColW, layout::kButtonHeight)
        .cb("CBF_ButtonResetGroupTable")
        .help(kInfo, " Reset the GROUP TABLE. \n All cells are set to 0."),
    CTL(PARAP2_HOLDRESET, CommandButton, "RESET", kResetTop, kR, kColW, layout::kButtonHeight)
        .cb("CBF_ButtonResetHoldTable")
        .help(kInfo, " Reset the HOLD TABLE. \n All cells are set the value \n in the Edit Box."),
};

}  // namespace

namespace ui {

extern const PanelDef kParap2Def = {
    PARAP2,
    "PARAP2",
    "PARA 2",
    layout::kTabWidth,
    layout::kTabHeight,
    "CBF_PARAP2",
    kControls,
    int(sizeof kControls / sizeof kControls[0]),
    false,
    GrowY,
};

}  // namespace ui

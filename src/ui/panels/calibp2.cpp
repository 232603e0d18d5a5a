// CALIBP2: the offset calibration page (tab 8, reached only through the password). The
// sensor detects its dark offsets; the operator may edit them, send them and read them back.
#include <iterator>

#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

// Passed as the first help argument by every entry of the table below, so one edit changes it for
// the whole page.
constexpr const char* kInfo = "INFO!";
// Shared by the three editable offset fields; the read-only displays beside them use the next text
// instead.
constexpr const char* kEditHelp = " Edit Box for the offset values. ";
constexpr const char* kDispHelp = " Displays the offset values. ";

// The margin is taken off both sides: 272 - 2 * 12 = 248.
constexpr int kL = 12, kW = layout::kTabWidth - 2 * kL;  // 248
// The right column is placed from the right edge, 12 + 248 - 118 = 142, so it ends flush with the
// full-width buttons. The left column ends at 130, which leaves a gap of 12; a kHalfW above 124
// would make the columns overlap.
constexpr int kHalfW = 118, kRightL = kL + kW - kHalfW;  // 142
constexpr int kH = layout::kRowHeight, kBtnH = layout::kButtonHeight;

// Editable offsets on the left, the last detection beside them on the right.
constexpr int kCalcTop = 12, kRow1 = 70, kRow2 = kRow1 + 60, kRow3 = kRow2 + 60;
// Follows the last offset row: 190 + 24 + 20 = 234. The password rows are derived from it in turn,
// so moving kRow1 shifts everything below; the last button now ends at 342 + 26 = 368 of the 520
// available.
constexpr int kXferTop = kRow3 + kH + 20;
// The service password can be changed here, the page being reachable only through it.
constexpr int kPwTop = kXferTop + kBtnH + 44, kPwBtnTop = kPwTop + kH + 14;

// Callbacks are given as strings, so the compiler does not catch a misspelt one. The two password
// fields name none; only the CHANGE PASSWORD button does. Editable offsets accept 0 to 65535 and
// start at 0.
const ui::ControlDef kControls[] = {
    CTL(CALIBP2_CALC, CommandButton, "CALCULATE OFFSET", kCalcTop, kL, kW, kBtnH)
        .cb("CBF_ButtonCalcOffset")
        .help(kInfo, " Detect the offset values for RED, GREEN and BLUE. "),
    CTL(CALIBP2_SEND, CommandButton, "SEND", kXferTop, kL, kHalfW, kBtnH)
        .cb("CBF_ButtonSendOffset")
        .help(kInfo,
              " Offset values for RED,GREEN and BLUE will be send to the EEPROM of the sensor."),
    CTL(CALIBP2_GET, CommandButton, "GET", kXferTop, kRightL, kHalfW, kBtnH)
        .cb("CBF_ButtonGetOffset")
        .help(kInfo, " Offset values for RED,GREEN and BLUE will be read from the sensor."),
    CTL(CALIBP2_REDOFFSET, Numeric, "RED OFFSET", kRow1, kL, kHalfW, kH)
        .cb("CBF_EditRedOffset")
        .help(kInfo, kEditHelp)
        .range(0, 65535, 0),
    CTL(CALIBP2_GREENOFFSET, Numeric, "GREEN OFFSET", kRow2, kL, kHalfW, kH)
        .cb("CBF_EditGreenOffset")
        .help(kInfo, kEditHelp)
        .range(0, 65535, 0),
    CTL(CALIBP2_BLUEOFFSET, Numeric, "BLUE OFFSET", kRow3, kL, kHalfW, kH)
        .cb("CBF_EditBlueOffset")
        .help(kInfo, kEditHelp)
        .range(0, 65535, 0),
    CTL(CALIBP2_REDDISP, NumericDisplay, "DETECTED RED", kRow1, kRightL, kHalfW, kH)
        .cb("CBF_DispRedOffset")
        .help(kInfo, kDispHelp),
    CTL(CALIBP2_GREENDISP, NumericDisplay, "DETECTED GREEN", kRow2, kRightL, kHalfW, kH)
        .cb("CBF_DispGreenOffset")
        .help(kInfo, kDispHelp),
    CTL(CALIBP2_BLUEDISP, NumericDisplay, "DETECTED BLUE", kRow3, kRightL, kHalfW, kH)
        .cb("CBF_DispBlueOffset")
        .help(kInfo, kDispHelp),
    CTL(CALIBP2_NEWPASSWORD, Password, "NEW PASSWORD", kPwTop, kL, kHalfW, kH)
        .help(kInfo, " Type the new service password: six lower-case letters (a to z). "),
    CTL(CALIBP2_REPEATPASSWORD, Password, "REPEAT PASSWORD", kPwTop, kRightL, kHalfW, kH)
        .help(kInfo, " Type the new service password once more. "),
    CTL(CALIBP2_CHANGEPASSWORD, CommandButton, "CHANGE PASSWORD", kPwBtnTop, kL, kW, kBtnH)
        .cb("CBF_ButtonChangePW")
        .help(kInfo,
              " The new service password replaces the present one. \n It is asked for when the "
              "offset calibration is opened."),
};

}  // namespace

namespace ui {

// Without extern a const object at namespace scope would be local to this file. The table stays
// private and is reached through the pointer stored here, its length following from the array.
extern const PanelDef kCalibp2Def = {
    CALIBP2,
    "CALIBP2",
    "OFFSET CALIBRATION",
    layout::kTabWidth,
    layout::kTabHeight,
    "CBF_CALIBP2",
    kControls,
    int(std::size(kControls)),
    false,
    GrowY,
};

}  // namespace ui

// MAINP: the main window. Banner, seven tab buttons, the transfer target selectors and
// the SEND / GET / GO / STOP buttons. The settings pages and display pages are placed
// into it at start-up.
#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

// Describes the main window as constant data: a table of controls with their positions, start
// values, help texts and callback names, and one panel definition that points at it. No behaviour
// lives here. Each button and selector names its handler as a string, so renaming a handler means
// changing the text here too. The target selectors and the transfer buttons work as a pair, since
// SEND writes to the selected target and GET reads from that same selection.
constexpr const char* kInfo = "INFO!";
// One text serves RAM, EEPROM and FILE, because the same selection is the source for GET and the
// target for SEND.
constexpr const char* kTargetHelp =
    " Select source respectively the target for the parameter transfer.";

// Two rows of tab buttons between the banner and the settings pages.
constexpr int kRow1 = 64, kRow2 = 91, kTabH = 24, kW3 = 90;
// Row one: INTERFACE, PARA 1, TEACH TABLE, PARA 2 (the long label gets the widest button).
constexpr int kWIf = 74, kWP = 54, kWTt = 90;
// Transfer block under the settings pages.
constexpr int kSelTop = 646, kXferTop = 676, kSelW = 88, kXferW = 66, kXferH = 32;

// The CTL numbers are top, left, width, height, and each left edge is the sum of the widths before
// it, so changing one width shifts the buttons to its right. Row one starts at 8, 82, 136 and 226
// and ends at 280; row two starts at 8, 98 and 188, and its last button is 2 wider so that it also
// ends at 280. The selectors end there too. The third range value is the start state: only RAM
// starts at 1, so exactly one target is selected at first. The banner comes first so that it lies
// beneath the logo.
const ui::ControlDef kControls[] = {
    CTL(MAINP_BANNER, Decoration, "", 0, 0, layout::kMainWidth, 58)
        .col(0x0080FF)
        .grows(ui::StretchX),
    CTL(MAINP_LOGO, Picture, "", 6, 325, 220, 24),
    CTL(MAINP_TAB_INTERFACE, CommandButton, "INTERFACE", kRow1, 8, kWIf, kTabH)
        .cb("CBF_ButtonConnect")
        .help(kInfo, " Switch to connection settings."),
    CTL(MAINP_TAB_PARA1, CommandButton, "PARA 1", kRow1, 8 + kWIf, kWP, kTabH)
        .cb("CBF_ButtonPara1")
        .help(kInfo, " Switch to sensor parameters 1."),
    CTL(MAINP_TAB_TEACHTABLE, CommandButton, "TEACH TABLE", kRow1, 8 + kWIf + kWP, kWTt, kTabH)
        .cb("CBF_ButtonTeachTable")
        .help(kInfo, " Switch to color teach table."),
    CTL(MAINP_TAB_PARA2, CommandButton, "PARA 2", kRow1, 8 + kWIf + kWP + kWTt, kWP, kTabH)
        .cb("CBF_ButtonPara2")
        .help(kInfo, " Switch to sensor parameters 2."),
    CTL(MAINP_TAB_RECORDER, CommandButton, "RECORDER", kRow2, 8, kW3, kTabH)
        .cb("CBF_ButtonRecorder")
        .help(kInfo, " Switch to data recorder."),
    CTL(MAINP_TAB_CALIB, CommandButton, "CALIBRATE", kRow2, 8 + kW3, kW3, kTabH)
        .cb("CBF_ButtonCalibrate")
        .help(kInfo, " Switch to white light correction."),
    CTL(MAINP_TAB_TABLEATTR, CommandButton, "TABLE ATTR.", kRow2, 8 + 2 * kW3, kW3 + 2, kTabH)
        .cb("CBF_ButtonTableAttr")
        .help("Info", " Switch to table attributes."),
    CTL(MAINP_RAM, ToggleButton, "RAM", kSelTop, 8, kSelW, kTabH)
        .cb("CBF_SelectRAM")
        .help(kInfo, kTargetHelp)
        .range(0, 1, 1),
    CTL(MAINP_EEPROM, ToggleButton, "EEPROM", kSelTop, 8 + kSelW + 4, kSelW, kTabH)
        .cb("CBF_SelectEEPROM")
        .help(kInfo, kTargetHelp)
        .range(0, 1, 0),
    CTL(MAINP_FILE, ToggleButton, "FILE", kSelTop, 8 + 2 * (kSelW + 4), kSelW, kTabH)
        .cb("CBF_SelectFILE")
        .help(kInfo, kTargetHelp)
        .range(0, 1, 0),
    CTL(MAINP_SEND, CommandButton, "SEND", kXferTop, 8, kXferW, kXferH)
        .cb("CBF_ButtonSend")
        .help(kInfo,
              " All the parameters of the PC-User-Interface are transferred to the sensor or to a "
              "selectable file. \n The target of the parameter transfer is determined by the "
              "select button (RAM, EEPROM, FILE). \n\n Shortcut Key: F9. "),
    CTL(MAINP_GET, CommandButton, "GET", kXferTop, 8 + (kXferW + 2), kXferW, kXferH)
        .cb("CBF_ButtonGet")
        .help(kInfo,
              " Sensor or file parameters are transferred to the PC-User-Interface. \n The source "
              "of the parameter transfer is determined by the select button (RAM, EEPROM, FILE). "
              "\n\n Shortcut Key: F10. "),
    CTL(MAINP_GO, CommandButton, "GO", kXferTop, 8 + 2 * (kXferW + 2), kXferW, kXferH)
        .cb("CBF_ButtonGo")
        .help(kInfo,
              " Starts data transfer (R,G,B,X,Y,INT,C-No:,TEMP respectively \n "
              "R,G,B,s,i,M,C-No:,TEMP from sensor to PC. \n The data are shown in the displays, "
              "color bars and in the graph.\n\n Shortcut Key: F11. "),
    CTL(MAINP_STOP, CommandButton, "STOP", kXferTop, 8 + 3 * (kXferW + 2), kXferW, kXferH)
        .cb("CBF_ButtonStop")
        .help(kInfo, " Stops data transfer from sensor to PC.\n\n Shortcut Key: F12. "),
};

}  // namespace

namespace ui {

// A const object at namespace scope is private to its source file by default; extern makes this
// one visible to the panel registry. The count is taken from the array itself, so added controls
// are included without further edits. The flag before GrowXY is true here, as for the 3-sides view
// and the password pop-up, while the pages placed into this window have false.
extern const PanelDef kMainpDef = {
    MAINP,
    "MAINP",
    "Velmora V3.2",
    layout::kMainWidth,
    layout::kMainHeight,
    "CBF_MAINP",
    kControls,
    int(sizeof kControls / sizeof kControls[0]),
    true,
    GrowXY,
};

}  // namespace ui

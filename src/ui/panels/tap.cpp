// TAP: the table attributes page (tab 7). Row indicator colours (by hand or from the measured
// colour) and the free row texts, saved to and loaded from table-attributes files.
// These attributes live on the PC only; nothing here goes to the sensor.
#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

// This page's help pop-ups are titled "Info".
constexpr const char* kInfo = "Info";

constexpr ui::RingItem kColorModes[] = {{"MANUAL", 0}, {"AUTOMATIC", 1}};

// Column 1 is the row's free text; column 2 holds no text, it only shows the indicator colour.
const char* const kAttrColumns[] = {"ROW DESCRIPTION", ""};

constexpr int kL = 8, kW = 256, kHalfW = 124, kR = kL + kW - kHalfW, kH = layout::kRowHeight;
constexpr int kBtnH = layout::kButtonHeight;
constexpr int kTableTop = 112, kTableH = 330, kFileTop = kTableTop + kTableH + 12;

const ui::ControlDef kControls[] = {
    CTL(TAP_COLORMODE, Ring, "INDICATOR COLORS", 28, kL, kHalfW, kH)
        .cb("CBF_EditSetColor")
        .help(kInfo,
              "Set mode for the row indicator colors. \n\n Manually: Indicator colors can be set "
              "manually. \n\n Automatically: Indicator colors will be set automatically, \n "
              "according to the color detected from the sensor.")
        .ring(kColorModes, 2)
        .range(0, 1, 0),
    CTL(TAP_ROW, Numeric, "ROW", 28, kR, 56, kH)
        .cb("CBF_EditRow")
        .help(kInfo, "Select a row, which should be set.")
        .range(0, 30, 0),
    CTL(TAP_COLOR, ColorNumeric, "COLOR", 28, kR + 64, kHalfW - 64, kH)
        .cb("CBF_EditColorNumericRow")
        .help(kInfo, "Select a indicator color.")
        .range(0, 0xFFFFFF, 0xFF0000),
    CTL(TAP_SETROWCOLOR, CommandButton, "SET ROW COLOR", 62, kL, kW, kBtnH)
        .cb("CBF_ButtonSetRowColor")
        .help(kInfo, "Assign selected color to row."),
    // Row r + 1 is teach-table row r, labelled r as ROW counts it.
    CTL(TAP_TABLE, Table, "TABLE ATTRIBUTES", kTableTop, 4, 264, kTableH)
        .table(31, 2, kAttrColumns, true)
        .rowNumbers(0)
        .grows(ui::GrowY),
    CTL(TAP_SAVE, CommandButton, "SAVE", kFileTop, kL, kHalfW, kBtnH)
        .cb("CBF_ButtonSaveArray")
        .help(kInfo,
              "Indicator colors and row specifications \n will be saved to a selectable file. \n "
              "Attention! The table attributes will be stored \n at the hard disk and NOT in the "
              "sensor."),
    CTL(TAP_LOAD, CommandButton, "LOAD", kFileTop, kR, kHalfW, kBtnH)
        .cb("CBF_ButtonGetArray")
        .help(kInfo,
              "Indicator colors and row specifications will be \n read from a selectable file "
              "from the hard disk \n and assigned to the teach table and specification table."),
    CTL(TAP_SETSTARTUP, CommandButton, "SET AS STARTUP FILE", kFileTop + 32, kL, kW, kBtnH)
        .cb("CBF_ButtonSetStartupArray")
        .help(kInfo, "Present table attributes will be set as startup file."),
};

}  // namespace

namespace ui {

extern const PanelDef kTapDef = {
    TAP,
    "TAP",
    "TABLE ATTRIBUTES",
    layout::kTabWidth,
    layout::kTabHeight,
    "CBF_TAP",
    kControls,
    int(sizeof kControls / sizeof kControls[0]),
    false,
    GrowY,
};

}  // namespace ui

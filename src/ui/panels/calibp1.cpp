// CALIBP1: the white-light calibration page (tab 6). Set value and maximum spread, the raw
// and calibrated channel bars, the raw spread, the three factors and their transfer buttons.
// A right double-click on the page opens the password pop-up of the offset page.
#include <iterator>

#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

constexpr const char* kInfo = "INFO!";
constexpr const char* kCfHelp = " Edit Box for the calibration factor. ";
constexpr const char* kRawBarsHelp = " Displays the RAW values of RED, GREEN and BLUE.";
constexpr const char* kCalBarsHelp =
    " Displays the calibrated values of RED, GREEN and BLUE. \n Formula: CALIBRATED DATA = "
    "(RAW DATA * CF) / 1024 ";

constexpr int kL = 12, kW = layout::kTabWidth - 2 * kL;  // 248
constexpr int kHalfW = 118, kRightL = kL + kW - kHalfW;  // 142
constexpr int kH = layout::kRowHeight, kBtnH = layout::kButtonHeight;

// Rows (tops of the bodies; labels sit in the 18 px above).
constexpr int kCalcTop = 12, kSetTop = 66, kBarsTop = 136, kBarsH = 202;
// A heading over each group of bars, the bars themselves captioned R, G, B beneath it.
constexpr int kTitleTop = kBarsTop - 37, kTitleH = 16;
constexpr int kDeltaTop = kBarsTop + kBarsH + 28, kCfTop = kDeltaTop + 52;
constexpr int kXferTop = kCfTop + kH + 14;
// Raw bars in the left half, calibrated bars in the right half, three of 36 px per half.
constexpr int kBarW = 36, kBarStep = 41;
// Three factor fields across the page.
constexpr int kCfW = 76, kCfStep = 86;

// The sensor's channels are 12 bit; a factor of 1024 leaves a channel unchanged.
const ui::ControlDef kControls[] = {
    CTL(CALIBP1_CALC, CommandButton, "CALCULATE CALIBRATION FACTORS", kCalcTop, kL, kW, kBtnH)
        .cb("CBF_ButtonCalcCF")
        .help(kInfo, " Calculate the calibration factors for RED, GREEN and BLUE. "),
    CTL(CALIBP1_SEND, CommandButton, "SEND", kXferTop, kL, kHalfW, kBtnH)
        .cb("CBF_ButtonSendCF")
        .help(kInfo,
              " Calibration factors for RED,GREEN and BLUE will be send to the EEPROM of the "
              "sensor."),
    CTL(CALIBP1_GET, CommandButton, "GET", kXferTop, kRightL, kHalfW, kBtnH)
        .cb("CBF_ButtonGetCF")
        .help(kInfo, " Calibration factors for RED,GREEN and BLUE will be read from the sensor."),
    CTL(CALIBP1_CFRED, Numeric, "CF RED", kCfTop, kL, kCfW, kH)
        .cb("CBF_EditCFR")
        .help(kInfo, kCfHelp)
        .range(0, 65535, 1024),
    CTL(CALIBP1_CFGREEN, Numeric, "CF GREEN", kCfTop, kL + kCfStep, kCfW, kH)
        .cb("CBF_EditCFG")
        .help(kInfo, kCfHelp)
        .range(0, 65535, 1024),
    CTL(CALIBP1_CFBLUE, Numeric, "CF BLUE", kCfTop, kL + 2 * kCfStep, kCfW, kH)
        .cb("CBF_EditCFB")
        .help(kInfo, kCfHelp)
        .range(0, 65535, 1024),
    CTL(CALIBP1_SETVALUE, Numeric, "SET VALUE", kSetTop, kL, kHalfW, kH)
        .cb("CBF_EditSetValue")
        .help(kInfo, " Choose the setvalue for RED,GREEN and BLUE. ")
        .range(1, 4095, 2000),
    CTL(CALIBP1_MAXDELTA, Numeric, "MAXIMUM DELTA", kSetTop, kRightL, kHalfW, kH)
        .cb("CBF_EditMaxDelta")
        .help(kInfo, " Choose the maximum DELTA value of RED,GREEN and BLUE. ")
        .range(0, 4095, 200),
    CTL(CALIBP1_RAWRED, Bar, "R", kBarsTop, kL, kBarW, kBarsH)
        .cb("CBF_DispBarsRAW")
        .help(kInfo, kRawBarsHelp)
        .range(0, 4095)
        .col(0xFF0000),
    CTL(CALIBP1_RAWGREEN, Bar, "G", kBarsTop, kL + kBarStep, kBarW, kBarsH)
        .cb("CBF_DispBarsRAW")
        .help(kInfo, kRawBarsHelp)
        .range(0, 4095)
        .col(0x00FF00),
    CTL(CALIBP1_RAWBLUE, Bar, "B", kBarsTop, kL + 2 * kBarStep, kBarW, kBarsH)
        .cb("CBF_DispBarsRAW")
        .help(kInfo, kRawBarsHelp)
        .range(0, 4095)
        .col(0x0000FF),
    CTL(CALIBP1_CALRED, Bar, "R", kBarsTop, kRightL, kBarW, kBarsH)
        .cb("CBF_DispBars")
        .help(kInfo, kCalBarsHelp)
        .range(0, 4095)
        .col(0xFF0000),
    CTL(CALIBP1_CALGREEN, Bar, "G", kBarsTop, kRightL + kBarStep, kBarW, kBarsH)
        .cb("CBF_DispBars")
        .help(kInfo, kCalBarsHelp)
        .range(0, 4095)
        .col(0x00FF00),
    CTL(CALIBP1_CALBLUE, Bar, "B", kBarsTop, kRightL + 2 * kBarStep, kBarW, kBarsH)
        .cb("CBF_DispBars")
        .help(kInfo, kCalBarsHelp)
        .range(0, 4095)
        .col(0x0000FF),
    CTL(CALIBP1_RAWTITLE, TextMessage, "RAW DATA", kTitleTop, kL, kHalfW, kTitleH),
    CTL(CALIBP1_CALTITLE, TextMessage, "CALIBRATED DATA", kTitleTop, kRightL, kHalfW, kTitleH),
    CTL(CALIBP1_RAWDELTA, NumericDisplay, "RAW DELTA", kDeltaTop, kL, kHalfW, kH)
        .cb("CBF_DispRawDelta")
        .help(kInfo,
              " Displays the delta of the raw values of RED, GREEN and BLUE. \n Delta is the peak "
              "to peak value of the lowest number of RED, GREEN or BLUE \n and the highest number "
              "of RED, GREEN or BLUE of the RAW-DATAS."),
};

}  // namespace

namespace ui {

extern const PanelDef kCalibp1Def = {
    CALIBP1,
    "CALIBP1",
    "CALIBRATION",
    layout::kTabWidth,
    layout::kTabHeight,
    "CBF_CALIBP1",
    kControls,
    int(std::size(kControls)),
    false,
    GrowY,
};

}  // namespace ui

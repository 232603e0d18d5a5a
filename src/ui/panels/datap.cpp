// DATAP: the live data page (display page 1). Numeric displays, colour bars, the colour field
// and LEDs on the left; on the right one group of graphs, chosen by the source selector, and
// the buttons that open the recorder graphs and the two teach assistants.
#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

constexpr const char* kInfo = "INFO!";
constexpr const char* kRgbHelp = " Displays the current color intensity of RED,GREEN and BLUE. ";
constexpr const char* kGraphHelp = " Displays a signal selected with SOURCE.";

// Items 1..3 are relabelled by the calculation mode; these are the texts of mode 0.
constexpr ui::RingItem kSources[] = {{"R/G/B", 0}, {"X/Y", 1}, {"INT", 2}, {"X/Y INT", 3}};

constexpr int kRgbTraces[] = {0xFF0000, 0x00FF00, 0x0000FF};
constexpr const char* kRgbNames[] = {"R", "G", "B"};
// Intensity, upper and lower limit of the selected row's band. The calculation mode renames
// the first ("INT" or "M").
constexpr int kIntTraces[] = {0x000000, 0x008080, 0x008080};
constexpr const char* kIntNames[] = {"INT", "UPPER", "LOWER"};

// Left column: displays. Labelled controls keep an 18 px strip free above their body.
constexpr int kL = 8, kColW = 204, kH = layout::kRowHeight;
constexpr int kThirdW = 64, kThird2 = kL + 70, kThird3 = kL + 140;  // three R/G/B columns
constexpr int kHalfW = 98, kHalf2 = kL + kColW - kHalfW;            // two columns
constexpr int kRgbTop = 70, kBarTop = 100, kBarH = 200;
constexpr int kCountsTop = 326, kGroupTop = 370, kLampTop = 414;

// Right area: the graphs of all four sources lie on top of each other; only the group of the
// selected source is visible. Source 0 (R/G/B) is the start-up selection. A clear gap keeps
// the column's right edge apart from the graph's white area.
constexpr int kGL = kL + kColW + 12, kGW = layout::kDispWidth - kGL - 8, kGTop = 8, kGH = 528;
constexpr int kSquare = kGW;  // colour planes stay square so tolerance circles stay round
constexpr int kBandTop = kGTop + kSquare + 8, kBandH = kGTop + kGH - kBandTop;
constexpr int kBtnGap = 7, kBtnTop = kGTop + kGH + 10, kBtnW = (kGW - 2 * kBtnGap) / 3;

// Bottom row, across the page: the link status, wide enough for the sensor's identification
// of 36 characters, and beside it the port number or the server.
constexpr int kStatusTop = 600, kStatusW = 420;
constexpr int kLinkLeft = kL + kStatusW + 8, kLinkW = layout::kDispWidth - kLinkLeft - 8;

const ui::ControlDef kControls[] = {
    CTL(DATAP_SOURCE, Ring, "SOURCE", 26, kL, kColW, kH)
        .cb("CBF_SelectSource")
        .help(kInfo, " Select a signal to be displayed in the graph.")
        .ring(kSources, 4)
        .range(0, 3, 0),

    CTL(DATAP_RED, NumericDisplay, "R", kRgbTop, kL, kThirdW, kH)
        .cb("CBF_DispRED")
        .help(kInfo, kRgbHelp),
    CTL(DATAP_GREEN, NumericDisplay, "G", kRgbTop, kThird2, kThirdW, kH)
        .cb("CBF_DispGREEN")
        .help(kInfo, kRgbHelp),
    CTL(DATAP_BLUE, NumericDisplay, "B", kRgbTop, kThird3, kThirdW, kH)
        .cb("CBF_DispBLUE")
        .help(kInfo, kRgbHelp),
    // The bars (source 0) and the X/Y/INT displays (sources 1..3) share the space under R/G/B.
    CTL(DATAP_BAR_RED, Bar, "", kBarTop, kL, kThirdW, kBarH)
        .cb("CBF_DispRGB")
        .help(kInfo, kRgbHelp)
        .range(0, 4095)
        .col(0xFF0000),
    CTL(DATAP_BAR_GREEN, Bar, "", kBarTop, kThird2, kThirdW, kBarH)
        .cb("CBF_DispRGB")
        .help(kInfo, kRgbHelp)
        .range(0, 4095)
        .col(0x00FF00),
    CTL(DATAP_BAR_BLUE, Bar, "", kBarTop, kThird3, kThirdW, kBarH)
        .cb("CBF_DispRGB")
        .help(kInfo, kRgbHelp)
        .range(0, 4095)
        .col(0x0000FF),
    CTL(DATAP_X, NumericDisplay, "X", kBarTop + 18, kL, kThirdW, kH)
        .cb("CBF_DispX")
        .help(kInfo, " Displays the red content of the color currently arriving at the receiver.")
        .hidden(),
    CTL(DATAP_Y, NumericDisplay, "Y", kBarTop + 18, kThird2, kThirdW, kH)
        .cb("CBF_DispY")
        .help(kInfo,
              " Displays the green content of the color currently arriving at the receiver. ")
        .hidden(),
    CTL(DATAP_INT, NumericDisplay, "INT", kBarTop + 18, kThird3, kThirdW, kH)
        .cb("CBF_DispINT")
        .help(kInfo, " Displays the intensity of the color currently arriving at the receiver. ")
        .hidden(),

    CTL(DATAP_DELTAC, NumericDisplay, "DELTA C", kCountsTop, kL, kHalfW, kH)
        .cb("CBF_DispDeltaC")
        .help(kInfo,
              " Displays the distance to a COLOR HIT. \n When no color is detected, delta C "
              "depends on the EVALUATION MODE as follows: \n FIRST HIT: delta C is the distance "
              "to the last enabled row in the TEACH TABLE. \n BEST HIT and MIN DIST: delta C is "
              "-1. \n When INT or M is lower than INTLIM, delta C is set to -1.")
        .range(-32768, 32767, 0),
    CTL(DATAP_COLNO, NumericDisplay, "C-No:", kCountsTop, kHalf2, kHalfW, kH)
        .cb("CBF_DispCOL")
        .help(kInfo,
              " Displays the current detected color number in \n accordance with the row in the "
              "COLOR TEACH TABLE. \n Double click opens a big display. \n Close the big display "
              "with a right mouse click. \n\n Failure condition is 255.")
        .noNumberAtStart(),
    CTL(DATAP_GROUP, NumericDisplay, "GRP", kGroupTop, kL, kHalfW, kH)
        .cb("CBF_DispGroup")
        .help(kInfo,
              " Displays the current detected color group. \n Double click opens a big display. "
              "\n Close the big display with a right mouse click.\n\n Failure condition is 255.")
        .noNumberAtStart(),
    CTL(DATAP_TEMP, NumericDisplay, "TEMP", kGroupTop, kHalf2, kHalfW, kH)
        .cb("CBF_DispTemp")
        .help(kInfo, " Displays actual temperature in the sensor."),
    // The output LEDs replace DELTA C and C-No: in evaluation mode COL5 (evaluation mode 0 at
    // start, so they start hidden).
    CTL(DATAP_OUT0, Led, "OUT0", kCountsTop - 16, kL, 68, 18).col(0x00FF00).hidden(),
    CTL(DATAP_OUT1, Led, "OUT1", kCountsTop - 16, kL + 68, 68, 18).col(0x00FF00).hidden(),
    CTL(DATAP_OUT2, Led, "OUT2", kCountsTop - 16, kL + 136, 68, 18).col(0x00FF00).hidden(),
    CTL(DATAP_OUT3, Led, "OUT3", kCountsTop + 6, kL, 68, 18).col(0x00FF00).hidden(),
    CTL(DATAP_OUT4, Led, "OUT4", kCountsTop + 6, kL + 68, 68, 18).col(0x00FF00).hidden(),
    // Trigger mode CONT at start: the trigger LED is shown only in the other trigger modes.
    CTL(DATAP_TRIGGER, Led, "TRIG", kLampTop + 10, kL, kHalfW, 20).col(0x00FF00).hidden(),
    CTL(DATAP_COLORBOX, ColorField, "", kLampTop, kHalf2, kHalfW, 40).col(0x000000),

    CTL(DATAP_STATUS, StringDisplay, "STATUS", kStatusTop, kL, kStatusW, kH)
        .cb("CBF_DispStatus")
        .help(kInfo, " Displays interface status.")
        .txt(""),
    // Port number with RS-232, server with TCP/IP; RS-232 is the default transport.
    CTL(DATAP_COMPORT, NumericDisplay, "COM-PORT", kStatusTop, kLinkLeft, kHalfW, kH)
        .range(0, 65535, 1),
    CTL(DATAP_SERVER, StringDisplay, "SERVER", kStatusTop, kLinkLeft, kLinkW, kH).txt("").hidden(),

    CTL(DATAP_CHART_RGB, StripChart, "R/G/B", kGTop, kGL, kGW, kGH)
        .cb("CBF_GraphRGB")
        .help(kInfo, kGraphHelp)
        .range(0, 4096)
        .traces(3, kRgbTraces, kRgbNames)
        .grows(ui::GrowXY),
    CTL(DATAP_GRAPH_XY, Graph, "COLOR PLANE", kGTop, kGL, kSquare, kSquare)
        .cb("CBF_GraphData1")
        .help(kInfo, kGraphHelp)
        .range(0, 4096)
        .hidden()
        .grows(ui::GrowXY),
    CTL(DATAP_CHART_INT, StripChart, "INTENSITY", kGTop, kGL, kGW, kGH)
        .cb("CBF_GraphData1")
        .help(kInfo, kGraphHelp)
        .range(0, 4096)
        .traces(3, kIntTraces, kIntNames)
        .hidden()
        .grows(ui::GrowXY),
    CTL(DATAP_GRAPH_TEACH, Graph, "TAUGHT COLORS", kGTop, kGL, kSquare, kSquare)
        .cb("CBF_GraphData2")
        .help(kInfo, kGraphHelp)
        .range(0, 4096)
        .hidden()
        .grows(ui::GrowXY),
    // The intensity band: x is the intensity, y a fixed 0..100 strip.
    CTL(DATAP_GRAPH_INTBAND, Graph, "INTENSITY BAND", kBandTop, kGL, kGW, kBandH)
        .cb("CBF_GraphData2")
        .help(kInfo, kGraphHelp)
        .range(0, 100)
        .hidden()
        .grows(ui::GrowXY),

    CTL(DATAP_SHOWGRAPH, CommandButton, "SHOW GRAPH", kBtnTop, kGL, kBtnW, layout::kButtonHeight)
        .cb("CBF_ButtonShowGraph")
        .help(kInfo, " Switch to a graphical display for each signal.")
        .grows(ui::StretchX),
    CTL(DATAP_TEACHMEAN, CommandButton, "TEACH MEAN", kBtnTop, kGL + kBtnW + kBtnGap, kBtnW,
        layout::kButtonHeight)
        .cb("CBF_ButtonTeachMeanVal")
        .help(kInfo, " Opens a panel to teach mean values. ")
        .grows(ui::StretchX),
    CTL(DATAP_TEACHREC, CommandButton, "TEACH RECORD", kBtnTop, kGL + 2 * (kBtnW + kBtnGap), kBtnW,
        layout::kButtonHeight)
        .cb("CBF_ButtonTeachRecVal")
        .help(kInfo, " Opens a panel to teach, with help \n from a graph, recorded values. ")
        .grows(ui::StretchX),
};

}  // namespace

namespace ui {

extern const PanelDef kDatapDef = {
    DATAP,
    "DATAP",
    "DATA",
    layout::kDispWidth,
    layout::kDispHeight,
    "CBF_DATAP",
    kControls,
    int(sizeof kControls / sizeof kControls[0]),
    false,
    GrowXY,
};

}  // namespace ui

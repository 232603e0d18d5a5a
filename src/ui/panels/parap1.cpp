// PARAP1: sensor parameters 1 (tab 2). Transmitter power and LED mode, receiver gain,
// averaging and integration, intensity limit, MAXCOL-No, output, evaluation, calculation,
// external-teach and trigger modes. Every value is one word of the sensor's parameter block.
#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

// Lays out the first parameter page as a constant table: the value lists of the choice rings, a
// small row formula for positions, and the controls that use both. Each control carries its limits
// and start value in range, and the name of the handler for its changes. A ring shows text but
// stands for a number, and those numbers are the settings themselves, so the lists must keep their
// values even if a label changes. The panel definition at the end hands the finished table to the
// registry.
constexpr const char* kInfo = "INFO!";

// Each item pairs the text shown with the value it stands for. In all the lists here the values
// count up from 0 without gaps, so a ring's range ends at its item count minus one. A fifth LED
// mode would need the new item here, 5 instead of 4 in the ring call and 4 as the upper range
// limit.
constexpr ui::RingItem kLedModes[] = {{"DC", 0}, {"AC", 1}, {"PULSE", 2}, {"OFF", 3}};
// The value is one less than the number in the label: AMP1 is stored as 0 and AMP8 as 7, which is
// why the GAIN range is 0 to 7.
constexpr ui::RingItem kGains[] = {
    {"AMP1", 0}, {"AMP2", 1}, {"AMP3", 2}, {"AMP4", 3},
    {"AMP5", 4}, {"AMP6", 5}, {"AMP7", 6}, {"AMP8", 7},
};
// The values follow this order and not that of the help text, which explains BINARY first. The
// page starts with value 1, BINARY.
constexpr ui::RingItem kOutModes[] = {{"DIRECT LO", 0}, {"BINARY", 1}, {"DIRECT HI", 2}};
// COL5, value 3, also affects the second parameter page: its help says that colour groups cannot
// be activated with this mode.
constexpr ui::RingItem kEvalModes[] = {
    {"FIRST HIT", 0},
    {"BEST HIT", 1},
    {"MIN DIST", 2},
    {"COL5", 3},
};
// The odd values, 1 and 3, are the s/i/M modes and the even ones the X/Y/INT modes. The choice
// reaches beyond this page, as the mean-value teach page renames its labels and columns to match.
constexpr ui::RingItem kCalcModes[] = {
    {"X/Y INT", 0},
    {"s/i M", 1},
    {"X/Y/INT", 2},
    {"s/i/M", 3},
};
// The start value 0, OFF, has to agree with the trigger list below, which is given in full.
// Starting with external teach on would offer trigger modes that do not go with it.
constexpr ui::RingItem kExteachModes[] = {{"OFF", 0}, {"ON", 1}, {"STAT1", 2}};
// External teach starts "OFF", so the ring starts with the four external trigger modes;
// switching external teach on removes them again.
constexpr ui::RingItem kTriggerModes[] = {
    {"CONT", 0}, {"SELF", 1}, {"EXT1", 2}, {"EXT2", 3}, {"EXT3", 4}, {"EXT4", 5},
};

// Shared by both power sliders, which also have the same callback name and the same range, so a
// change to the scale has to be made in both controls and in this text.
constexpr const char* kPowerHelp =
    " Select the intensity of the 2 transmitter LED. \n 0 = no intensity,  1000 = full intensity.";

// Two full-width sliders, then two columns; each row is an 18 px label strip and a 24 px body.
constexpr int kL = 16, kW = 240, kColW = 112, kR = kL + kW - kColW, kH = layout::kRowHeight;
// Distance between the tops of two bodies: 18 for the label, 24 for the body and 4 of free space
// before the next label.
constexpr int kPitch = 46;
// Gives the top of the body in row n, not of its label. Row 0 is at 28, which leaves its label
// strip from 10 to 28; row 7, the last one used, is at 28 + 7 * 46 = 350.
constexpr int row(int n) { return 28 + n * kPitch; }

// The left column runs from 16 to 128 and the right one from 144 to 256, so both together are as
// wide as the sliders. A range holds minimum, maximum and, third, the start value; 65535 is the
// largest value one 16-bit word can hold. MAXCOL-No. is a count and not a row number: it goes up
// to 31 because the teach table has rows 0 to 30, so 31 means that all rows are checked. The ring
// counts are written by hand and must not exceed their lists, or items would be read past the end.
const ui::ControlDef kControls[] = {
    CTL(PARAP1_POWER1, Slider, "POWER 1", row(0), kL, kW, kH)
        .cb("CBF_SlidePower")
        .help(kInfo, kPowerHelp)
        .range(0, 1000, 500),
    CTL(PARAP1_POWER2, Slider, "POWER 2", row(1), kL, kW, kH)
        .cb("CBF_SlidePower")
        .help(kInfo, kPowerHelp)
        .range(0, 1000, 500),
    CTL(PARAP1_LEDMODE, Ring, "LED MODE", row(2), kL, kColW, kH)
        .cb("CBF_EditLedMode")
        .help(kInfo,
              " Select the LED operation mode. \n DC: Light source is permanant on. \n AC: Light "
              "source is modulated. \n PULSE: Light source is pulsed. \n OFF: Light source is off.")
        .ring(kLedModes, 4)
        .range(0, 3, 0),
    CTL(PARAP1_GAIN, Ring, "GAIN", row(2), kR, kColW, kH)
        .cb("CBF_EditGain")
        .help(kInfo,
              "Select a amplification stage of the receicer. \n AMP1 is the lowest amplification. "
              "\n AMP8 is the highest amplification. ")
        .ring(kGains, 8)
        .range(0, 7, 0),
    CTL(PARAP1_AVERAGE, Numeric, "AVERAGE", row(3), kL, kColW, kH)
        .cb("CBF_EditAverage")
        .help(kInfo,
              " Select the number of scanning values (measured values) \n over which the raw "
              "signal is averaged (meanvalue!).")
        .range(0, 65535, 1),
    CTL(PARAP1_INTEGRAL, Numeric, "INTEGRAL", row(3), kR, kColW, kH)
        .cb("CBF_EditIntegral")
        .help(kInfo,
              " Select the number (0...250) of values \n over which the raw signal is integrated.")
        .range(0, 250, 1),
    CTL(PARAP1_INTLIM, Numeric, "INTLIM", row(4), kL, kColW, kH)
        .cb("CBF_EditIntlim")
        .help(kInfo,
              " Select an intensity limit. \n Color evaluation is stopped, if the current "
              "intensity INT falls below this limit. \n ERROR STATE is output (C-No: = 255).")
        .range(0, 65535, 100),
    CTL(PARAP1_MAXCOLNO, Numeric, "MAXCOL-No.", row(4), kR, kColW, kH)
        .cb("CBF_EditMaxcolNo")
        .help(kInfo,
              " Select the number of color-vectors in the COLOR TEACH TABLE \n to be checked "
              "(beginning from row 0). \n Aktive rows in the color teach table \n are labelled "
              "green, inaktive are labelled red.")
        .range(0, 31, 1),
    CTL(PARAP1_OUTMODE, Ring, "OUTMODE", row(5), kL, kColW, kH)
        .cb("CBF_EditOutmode")
        .help(kInfo,
              " Select how to control the 5 digital outputs. \n\n BINARY:\n If a color (row 0-30 "
              "in the COLOR TEACH TABLE) is detected, \n this color is displayed in C-No: and is "
              "set binary to the digital outputs (OUT0-OUT4). \n If color groups is enabled, the "
              "detected group is dsplayed in GRP, and is set to the outputs. \n If no color is "
              "detected, C-No: is 255. The digital outputs (OUT0-OUT4) are set to HI \n\n "
              "DIRECT LO:\n If color group is disabled, the maximum number of colors to be "
              "taught is 5. \n If a color (row 0-4 in the COLOR TEACH TABLE) is detected, the "
              "special digital output is set to LO, all others are HI. \n If color group is "
              "enabled, the maximum number of colors to be taught is 31, but only 5 groups are "
              "possible. \n If a group is detected, the digital output is set to LO, all others "
              "are HI. \n If no color is detected, C-No: is 255. The digital outputs (OUT0-OUT4) "
              "are set to HI \n\n DIRECT HI:\n If color group is disabled, the maximum number of "
              "colors to be taught is 5. \n If a color (row 0-4 in the COLOR TEACH TABLE) is "
              "detected, the special digital output is set to HI, all others are LO. \n If color "
              "group is enabled, the maximum number of colors to be taught is 31, but only 5 "
              "groups are possible. \n If a group is detected, the digital output is set to HI, "
              "all others are LO. \n If no color is detected, C-No: is 255. The digital outputs "
              "(OUT0-OUT4) are set to LO")
        .ring(kOutModes, 3)
        .range(0, 2, 1),
    CTL(PARAP1_EVALMODE, Ring, "EVALMODE", row(5), kR, kColW, kH)
        .cb("CBF_Evalmode")
        .help(kInfo, "See manual.")
        .ring(kEvalModes, 4)
        .range(0, 3, 0),
    CTL(PARAP1_CALCMODE, Ring, "CALCMODE", row(6), kL, kColW, kH)
        .cb("CBF_Calcmode")
        .help(kInfo,
              " Select a calculation mode: \n X/Y  INT = X/Y pairs and intensity. \n s/i  M   = "
              "s/i pairs and M. \n X/Y/INT = X/Y/INT pairs. \n s/i/M = s/i/M pairs.")
        .ring(kCalcModes, 4)
        .range(0, 3, 0),
    CTL(PARAP1_EXTEACH, Ring, "EXTEACH", row(6), kR, kColW, kH)
        .cb("CBF_EditExteach")
        .help(kInfo,
              " Select external teach mode. \n\n OFF: No external teach. \n\n ON: External teach "
              "to all rows of the teach table (See manual). \n ATTENTION! The taught values are "
              "stored into the EEPROM of the sensor. \n If you are in the GO mode during an "
              "external teach, \n you will get a TIMEOUT, because of the EEPROM transfer. \n\n "
              "STAT1: External teach to row 0 of the teach table. \n Transmitter power is the "
              "power selected with the power slider. \n The taught values are stored into the "
              "RAM of the sensor.")
        .ring(kExteachModes, 3)
        .range(0, 2, 0),
    CTL(PARAP1_TRIGGER, Ring, "TRIGGER", row(7), kL, kColW, kH)
        .cb("CBF_EditTrigger")
        .help(kInfo,
              " Select the trigger mode for the sensor. \n\n CONT: Continuous color detection (no "
              "trigger event required). \n\n SELF: Self Trigger! 'Trigger' is given, when the "
              "actual color is anything else than color 0. \n       Color detection as long as "
              "trigger (color is not color 0). \n       When trigger goes low (redetection of "
              "color 0), the most detected color will be hold at the output. \n\n EXT1: Color "
              "detection as long as trigger (IN0) is high. \n       When trigger goes low, the "
              "last detected color will be hold at the output. \n\n EXT2: Color detection as "
              "long as trigger (IN0) is high. \n       When trigger goes low, fail condition is "
              "output. \n\n EXT3: Color detection as long as trigger (IN0) is high. \n       "
              "When trigger goes low, the most detected color will be hold at the output. \n\n "
              "EXT4: Transmitter is aktiv when trigger (IN0) is high. \n\n LED TRIG is green "
              "when the sensor is triggered.")
        .ring(kTriggerModes, 6)
        .range(0, 5, 0),
};

}  // namespace

namespace ui {

// The extern gives this const object external linkage, without which the registry could not refer
// to it. GrowY lets the page follow only the height of its surroundings, so the fixed column
// positions stay valid across the width.
extern const PanelDef kParap1Def = {
    PARAP1,
    "PARAP1",
    "PARA 1",
    layout::kTabWidth,
    layout::kTabHeight,
    "CBF_PARAP1",
    kControls,
    int(sizeof kControls / sizeof kControls[0]),
    false,
    GrowY,
};

}  // namespace ui

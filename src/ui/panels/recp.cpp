// RECP: the data recorder page (tab 5). Recording mode, interval and count, the recording
// time, the counters, the start/stop buttons of each mode, the record file and the sensor ID.
#include <iterator>

#include "ui/paneldef.h"
#include "ui/panels/ids.h"
#include "ui/panels/layout.h"

namespace {

constexpr const char* kInfo = "INFO!";
constexpr const char* kTimeHelp =
    " Displays the time for recording \n when all VALUES will be recorded.";
constexpr const char* kStartHelp =
    " Start record. \n Record R,G,B,X,Y,INT, TEMP \n respectively R,G,B,s,i,M,TEMP.";
constexpr const char* kStopHelp = " Stop data record.";

constexpr ui::RingItem kModes[] = {
    {"TIMED, COUNT", 0},
    {"TIMED, ENDLESS", 1},
    {"MANUAL", 2},
    {"TRIGGERED", 3},
};

// One column 248 wide, split in two halves where controls come in pairs.
constexpr int kL = 12, kW = layout::kTabWidth - 2 * kL;  // 248
constexpr int kHalfW = 118, kRightL = kL + kW - kHalfW;  // 142
constexpr int kH = layout::kRowHeight, kBtnH = layout::kButtonHeight;

// Rows (tops of the bodies; labels sit in the 18 px above).
constexpr int kModeTop = 26, kIntervalTop = 78;
// The recording-time group: a frame around four displays.
constexpr int kFrameTop = 112, kFrameH = 62, kTimeTop = kFrameTop + 28;
constexpr int kTimeL = kL + 8, kTimeW = 52, kTimeStep = 60;  // 20 .. 252
constexpr int kCountersTop = 202, kButtonsTop = 244, kKeepTop = 278, kKeepH = 22;
constexpr int kSelectTop = 312, kFileTop = 358, kFileH = 72, kIdTop = 458;

// Only the controls of the chosen mode are shown; those never visible together share a
// place: RECORDED (modes 0, 2) with FRAMES (modes 1, 3), START/STOP (modes 0, 1) with
// TRIG START/TRIG STOP (mode 3) and MANUAL (mode 2). The start state is that of mode 0.
// Recording time at the start values: 1 s x 100 values = 1 minute 40 seconds.
const ui::ControlDef kControls[] = {
    CTL(RECP_MODE, Ring, "RECORD MODE", kModeTop, kL, kW, kH)
        .cb("CBF_EditSelectDataRec")
        .help(kInfo, " Select how to record data frame. ")
        .ring(kModes, int(std::size(kModes)))
        .range(0, 3, 0),
    CTL(RECP_INTERVAL, Numeric, "INTERVAL [s]", kIntervalTop, kL, kHalfW, kH)
        .cb("CBF_EditInterval")
        .help(kInfo,
              " Choose a interval in secondes for recording. \n Minimum interval is 1 second. ")
        .range(0, 65535, 1),
    CTL(RECP_COUNT, Numeric, "VALUES", kIntervalTop, kRightL, kHalfW, kH)
        .cb("CBF_EditRecVal")
        .help(kInfo, " Choose how many Data should be recorded. ")
        .range(1, 65535, 100),
    // Listed before the four displays so it lies beneath them.
    CTL(RECP_TIME_FRAME, Decoration, "", kFrameTop, kL, kW, kFrameH),
    CTL(RECP_DAYS, NumericDisplay, "DAYS", kTimeTop, kTimeL, kTimeW, kH)
        .cb("CBF_DispRecordTime")
        .help(kInfo, kTimeHelp),
    CTL(RECP_HOURS, NumericDisplay, "HOURS", kTimeTop, kTimeL + kTimeStep, kTimeW, kH)
        .cb("CBF_DispRecordTime")
        .help(kInfo, kTimeHelp),
    CTL(RECP_MINUTES, NumericDisplay, "MIN.", kTimeTop, kTimeL + 2 * kTimeStep, kTimeW, kH)
        .cb("CBF_DispRecordTime")
        .help(kInfo, kTimeHelp)
        .init(1),
    CTL(RECP_SECONDS, NumericDisplay, "SEC.", kTimeTop, kTimeL + 3 * kTimeStep, kTimeW, kH)
        .cb("CBF_DispRecordTime")
        .help(kInfo, kTimeHelp)
        .init(40),
    CTL(RECP_RECORDED, NumericDisplay, "RECORDED", kCountersTop, kL, kHalfW, kH)
        .cb("CBF_DispRecordedValues")
        .help(kInfo, " Displays how many values are already recorded."),
    CTL(RECP_REMAINING, NumericDisplay, "REMAINING", kCountersTop, kRightL, kHalfW, kH)
        .cb("CBF_DispRemaining")
        .help(kInfo, " Displays how many values remain to be recorded.")
        .init(100),
    CTL(RECP_FRAMES, NumericDisplay, "FRAMES", kCountersTop, kL, kHalfW, kH)
        .range(0, 1e9, 0)
        .dec(0)
        .hidden(),
    CTL(RECP_START, CommandButton, "START", kButtonsTop, kL, kHalfW, kBtnH)
        .cb("CBF_ButtonStartRecord")
        .help(kInfo, kStartHelp),
    CTL(RECP_STOP, CommandButton, "STOP", kButtonsTop, kRightL, kHalfW, kBtnH)
        .cb("CBF_ButtonStopRecord")
        .help(kInfo, kStopHelp),
    // Under START and STOP, shown with them: whether a missed answer ends the recording.
    CTL(RECP_KEEP_GOING, Switch, "KEEP GOING", kKeepTop, kL, kHalfW, kKeepH)
        .help(kInfo,
              " Off: a timed recording ends at the first data \n frame the sensor does not "
              "answer in time. \n On: the recording goes on; such an interval \n writes no "
              "line and is counted, and the \n closing message says how many. \n A closed "
              "TCP connection ends it either way. "),
    CTL(RECP_TRIG_START, CommandButton, "TRIG START", kButtonsTop, kL, kHalfW, kBtnH)
        .cb("CBF_ButtonStartTrigRec")
        .help(kInfo, kStartHelp)
        .hidden(),
    CTL(RECP_TRIG_STOP, CommandButton, "TRIG STOP", kButtonsTop, kRightL, kHalfW, kBtnH)
        .cb("CBF_ButtonStopTrigRec")
        .help(kInfo, kStopHelp)
        .hidden(),
    CTL(RECP_MANUAL, CommandButton, "RECORD FRAME", kButtonsTop, kL, kW, kBtnH)
        .cb("CBF_ButtonManualRecord")
        .help(kInfo, " Record one frame manually \n and append to existing file. ")
        .hidden(),
    CTL(RECP_SELECT_FILE, CommandButton, "SELECT FILE", kSelectTop, kL, kHalfW, kBtnH)
        .cb("CBF_ButtonSelRecFile")
        .help(kInfo, " Select a record file for data save. "),
    // Beside the file's selection: the file itself, in the viewer.
    CTL(RECP_VIEW_FILE, CommandButton, "VIEW FILE", kSelectTop, kRightL, kHalfW, kBtnH)
        .cb("CBF_ButtonViewRecFile")
        .help(kInfo,
              " Opens the record file in the viewer: \n its signals against time, a cursor, "
              "\n replay through the data page, export. "),
    CTL(RECP_FILE, TextBox, "RECORD FILE", kFileTop, kL, kW, kFileH)
        .cb("CBF_DispRecFile")
        .help(kInfo, " Shows the path of the record file. "),
    CTL(RECP_ID, StringDisplay, "SENSOR ID", kIdTop, kL, kW, kH),
};

}  // namespace

namespace ui {

extern const PanelDef kRecpDef = {
    RECP,
    "RECP",
    "RECORDER",
    layout::kTabWidth,
    layout::kTabHeight,
    "CBF_RECP",
    kControls,
    int(std::size(kControls)),
    false,
    GrowY,
};

}  // namespace ui

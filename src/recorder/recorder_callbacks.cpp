// Callbacks of the recorder page. Help texts on a right click come from the panel table.
#include "common/bindings.h"
#include "common/dimming.h"
#include "display/graph_panel.h"
#include "link/commands.h"
#include "link/state.h"
#include "recorder/recorder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {
constexpr int kRunning = 0xFF0000, kIdle = 0xE0E0E0;
// Control handlers do their work on the commit event alone; for any other event they return 0 and
// change nothing.
bool committed(int event) { return event == ui::EventCommit; }
constexpr const char* kNothingRecorded = "nothing was recorded.";
}  // namespace

int CBF_EditSelectDataRec(int, int, int event) {
    if (!committed(event)) return 0;
    // A recording loop lasts as long as poll stays 1, so one still running under the old mode is
    // ended before the page is set up for the new one.
    EndAcquisitionLoop();
    const int mode = ui::intValue(RECP_MODE);
    if (mode == kRecManual) {  // a new manual series
        // The shown count and otcrec go back to zero together, and the header becomes due, so the
        // first line of the new series stands under its own header.
        ui::setValue(RECP_RECORDED, 0);
        otcrec = 0;
        HeaderBeforeNextLine();
    }
    // Mode 0 is the one with a count and therefore a total time; CalcRecTime also puts RECORDED to
    // 0 and REMAINING to the full count.
    if (mode == kRecTimedCount) CalcRecTime();
    InitPanelGraph();
    InitRecordPanel();
    return 0;
}

int CBF_EditInterval(int, int, int event) {
    if (committed(event)) CalcRecTime();
    return 0;
}

int CBF_EditRecVal(int, int, int event) {
    if (committed(event)) CalcRecTime();
    return 0;
}

int CBF_ButtonSelRecFile(int, int, int event) {
    if (committed(event)) SelRecFile();
    return 0;
}

int CBF_ButtonStartRecord(int, int, int event) {
    if (!committed(event)) return 0;
    // Both refusals come before the loop is started and the buttons are dimmed, so a refused start
    // has nothing to undo.
    if (RefuseWhileExchangeRuns()) return 0;
    if (RefuseUnwritableRecordFile(kNothingRecorded)) return 0;
    // Running from here: a STOP pressed before the first request still ends it.
    StartAcquisitionLoop();
    SetButtonsDimmed(1);
    InitPanelGraph();
    // Record brings its own confirmation, warning and closing message and returns when the
    // recording is over. If the operator declines, it sets poll back to 0 and the buttons are
    // released by the same path.
    Record();
    SetButtonsDimmed(0);
    return 0;
}

int CBF_ButtonStopRecord(int, int, int event) {
    // This just ends the loop; the start handler, still inside Record, then returns from it and
    // releases the buttons.
    if (committed(event)) EndAcquisitionLoop();
    return 0;
}

int CBF_ButtonStopTrigRec(int, int, int event) {
    if (committed(event)) EndAcquisitionLoop();
    return 0;
}

int CBF_ButtonStartTrigRec(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    if (RefuseUnwritableRecordFile(kNothingRecorded)) return 0;
    // Asked before the loop is started, so that a "no" can return at once without resetting poll
    // or the buttons.
    if (!ui::confirmPopup("ATTENTION!",
                          "Are you sure, that you have selected the right file name?"))
        return 0;
    // Running from here: a STOP pressed before the sensor sends still ends it.
    StartAcquisitionLoop();
    SetButtonsDimmed(1);
    WarnFileInUse(42);
    ui::setButtonColor(RECP_TRIG_START, kRunning);
    TriggeredRecord();
    // The sensor sends on its own in this mode and leaving the loop does not stop it, so it is
    // told to stop before the closing report.
    StopAutoSend();
    ReportRecordingEnd();
    ui::setButtonColor(RECP_TRIG_START, kIdle);
    SetButtonsDimmed(0);
    return 0;
}

int CBF_ButtonManualRecord(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseUnwritableRecordFile("the line was not written.")) return 0;
    // Dimmed while the line is being written, so that a second press does not start another one in
    // the middle of it.
    ui::setDimmed(RECP_MANUAL, true);
    RecordManually();
    ui::setDimmed(RECP_MANUAL, false);
    return 0;
}

// The page going away must not leave the sensor sending on its own.
int CBF_RECP(int, int event) {
    if (event == ui::EventClose) StopAutoSend();
    return 0;
}

void BindRecorderCallbacks() {
    static const ui::CallbackBinding kControls[] = {
        {"CBF_EditSelectDataRec", CBF_EditSelectDataRec},
        {"CBF_EditInterval", CBF_EditInterval},
        {"CBF_EditRecVal", CBF_EditRecVal},
        {"CBF_ButtonSelRecFile", CBF_ButtonSelRecFile},
        {"CBF_ButtonStartRecord", CBF_ButtonStartRecord},
        {"CBF_ButtonStopRecord", CBF_ButtonStopRecord},
        {"CBF_ButtonStartTrigRec", CBF_ButtonStartTrigRec},
        {"CBF_ButtonStopTrigRec", CBF_ButtonStopTrigRec},
        {"CBF_ButtonManualRecord", CBF_ButtonManualRecord},
    };
    static const ui::PanelCallbackBinding kPanels[] = {{"CBF_RECP", CBF_RECP}};
    // The length comes from the table itself, so a new handler needs no more than its own row
    // above.
    ui::bindCallbacks(kControls, int(sizeof kControls / sizeof kControls[0]));
    ui::bindPanelCallbacks(kPanels, int(sizeof kPanels / sizeof kPanels[0]));
}

}  // namespace velmora

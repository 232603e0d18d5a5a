// Callbacks of the two teach assistants and their opening buttons on the data page. Help
// texts on a right click come from the panel tables.
#include "assist/teach_assist.h"
#include "common/bindings.h"
#include "common/dimming.h"
#include "common/navigation.h"
#include "display/graphs.h"
#include "display/live_loop.h"
#include "link/commands.h"
#include "link/frame_state.h"
#include "link/state.h"
#include "params/modes.h"
#include "params/panel_values.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr int kDisplayData = 1, kDisplayTeachMean = 3, kDisplayTeachRecord = 4;
bool committed(int event) { return event == ui::EventCommit; }

}  // namespace

// Opening the mean-value teach starts the live loop, so fresh frames wait to be captured.
// The button is never dimmed: while another operation talks to the sensor (SEND, GET, a
// calibration, which all leave poll at 0) the panel opens without a loop of its own.
int CBF_ButtonTeachMeanVal(int, int, int event) {
    if (!committed(event)) return 0;
    ShowChildPanelDisp(kDisplayTeachMean);
    InitTeachPanel();
    if (poll == 0 && !ExchangeRunning()) {
        SetButtonsDimmed(1);
        InitGraphs();
        GetData();
        SetButtonsDimmed(0);
    }
    return 0;
}

// A capture is a measurement of the sample: the frame must be the one the sensor has just
// sent. The last frame again, after the sensor fell silent, would be a row of the same values
// on every press and narrow the deviations that the tolerances are made from.
int CBF_ButtonTP1Capture(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseUnlessFrameCurrent("the frame was not captured.")) return 0;
    CaptureFrame();
    return 0;
}

int CBF_ButtonTP1Undo(int, int, int event) {
    if (committed(event)) UndoCapture();
    return 0;
}

int CBF_ButtonTP1ResetTable(int, int control, int event) {
    if (!committed(event)) return 0;
    ui::setButtonColor(control, 0xFF0000);
    ui::processEvents();
    ResetTeachMeanPanelTable();
    ui::setButtonColor(control, 0xE0E0E0);
    return 0;
}

int CBF_ButtonTP1Teach(int, int, int event) {
    if (!committed(event)) return 0;
    TeachToTable();
    GetPanelValues();
    InitGraphs();
    return 0;
}

// Both teach panels close back to the data page.
int CBF_ButtonCloseTeachPanel(int, int, int event) {
    if (committed(event)) ShowChildPanelDisp(kDisplayData);
    return 0;
}

// An edited cell counts at once.
int CBF_GridTP1Values(int, int, int event) {
    if (event == ui::EventValueChanged) CalcMeanValues();
    return 0;
}

int CBF_ButtonTeachRecVal(int, int, int event) {
    if (!committed(event)) return 0;
    ShowChildPanelDisp(kDisplayTeachRecord);
    InitTeachPanel();
    return 0;
}

int CBF_ButtonTP2Start(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    SetButtonsDimmed(1);
    GetPanelValues();
    InitGraphs();
    GetDataTP2();
    SetButtonsDimmed(0);
    return 0;
}

// Works while recording too: the recording goes on from entry 0.
int CBF_ButtonTP2Reset(int, int, int event) {
    if (!committed(event)) return 0;
    ui::deletePlots(TEACHP2_GRAPHXY);
    ui::deletePlots(TEACHP2_GRAPHXINT);
    ui::deletePlots(TEACHP2_GRAPHYINT);
    ui::setValue(TEACHP2_COUNTER, 0);
    return 0;
}

int CBF_ButtonTP2Teach(int, int, int event) {
    if (committed(event)) TeachDataToTP2();
    return 0;
}

int CBF_GraphXYTP2(int, int, int event) {
    if (committed(event)) SetCursorTP2(0);
    return 0;
}
int CBF_GraphXIntTP2(int, int, int event) {
    if (committed(event)) SetCursorTP2(1);
    return 0;
}
int CBF_GraphYIntTP2(int, int, int event) {
    if (committed(event)) SetCursorTP2(2);
    return 0;
}

int CBF_TEACHP1(int, int) { return 0; }
int CBF_TEACHP2(int, int) { return 0; }

void BindAssistCallbacks() {
    static const ui::CallbackBinding kControls[] = {
        {"CBF_ButtonTeachMeanVal", CBF_ButtonTeachMeanVal},
        {"CBF_ButtonTP1Capture", CBF_ButtonTP1Capture},
        {"CBF_ButtonTP1Undo", CBF_ButtonTP1Undo},
        {"CBF_ButtonTP1ResetTable", CBF_ButtonTP1ResetTable},
        {"CBF_ButtonTP1Teach", CBF_ButtonTP1Teach},
        {"CBF_ButtonCloseTeachPanel", CBF_ButtonCloseTeachPanel},
        {"CBF_GridTP1Values", CBF_GridTP1Values},
        {"CBF_ButtonTeachRecVal", CBF_ButtonTeachRecVal},
        {"CBF_ButtonTP2Start", CBF_ButtonTP2Start},
        {"CBF_ButtonTP2Reset", CBF_ButtonTP2Reset},
        {"CBF_ButtonTP2Teach", CBF_ButtonTP2Teach},
        {"CBF_GraphXYTP2", CBF_GraphXYTP2},
        {"CBF_GraphXIntTP2", CBF_GraphXIntTP2},
        {"CBF_GraphYIntTP2", CBF_GraphYIntTP2},
    };
    static const ui::PanelCallbackBinding kPanels[] = {
        {"CBF_TEACHP1", CBF_TEACHP1},
        {"CBF_TEACHP2", CBF_TEACHP2},
    };
    ui::bindCallbacks(kControls, int(sizeof kControls / sizeof kControls[0]));
    ui::bindPanelCallbacks(kPanels, int(sizeof kPanels / sizeof kPanels[0]));
}

}  // namespace velmora

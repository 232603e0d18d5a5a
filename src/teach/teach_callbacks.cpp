// Callbacks of the colour teach table page, and of the calculation mode on the parameter page,
// whose change converts the taught rows. Help texts on a right click come from the panel
// table; these callbacks carry only the actions.
#include "common/bindings.h"
#include "common/dimming.h"
#include "common/globals.h"
#include "display/graphs.h"
#include "link/commands.h"
#include "link/frame_state.h"
#include "link/state.h"
#include "params/modes.h"
#include "params/panel_values.h"
#include "params/variables.h"
#include "teach/calcmode_question.h"
#include "teach/table_attributes.h"
#include "teach/teach_table.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {
bool committed(int event) { return event == ui::EventCommit; }

constexpr const char* kConfirmResetTable =
    " All 31 rows of the COLOR TEACH TABLE will be set to 1. \n The sensor keeps its table "
    "until you press SEND. \n Reset the table?";
}  // namespace

// Any edit of the table ends a running live loop: the sensor would still evaluate the old rows.
int CBF_GridCtt(int, int, int event) {
    if (event == ui::EventValueChanged) EndAcquisitionLoop();
    return 0;
}

int CBF_EditNo(int, int, int event) {
    if (committed(event)) InitGraphInt2();
    return 0;
}

int CBF_RadioInc(int, int, int) { return 0; }  // read when teaching

// The row is taught from the values on the data page: they must be the sensor's frame of
// now, not a replayed line of a record file or the last frame before a failed exchange.
int CBF_ButtonTeachDataTo(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseUnlessFrameCurrent("nothing was taught.")) return 0;
    TeachDataTo();
    GetPanelValues();
    InitGraphs();
    return 0;
}

int CBF_ButtonApplyFromAll(int, int, int event) {
    if (committed(event)) ApplyFromAll();
    return 0;
}

// The taught rows are the operator's work and the reset is one click away from TEACH; the
// sensor keeps its own table until the next SEND, which is where they would be lost.
int CBF_ButtonResetTable(int, int, int event) {
    if (!committed(event)) return 0;
    if (!ui::confirmPopup("ATTENTION!", kConfirmResetTable)) return 0;
    ResetTable();
    return 0;
}

// ---- table attributes page ----------------------------------------------------------------------
int CBF_EditSetColor(int, int, int event) {
    if (committed(event)) InitSrcPanel();
    return 0;
}

int CBF_ButtonSetRowColor(int, int, int event) {
    if (committed(event)) SetRowColor();
    return 0;
}

int CBF_ButtonSaveArray(int, int, int event) {
    if (committed(event)) SaveTableSettings();
    return 0;
}

int CBF_ButtonGetArray(int, int, int event) {
    if (committed(event)) GetTableSettings();
    return 0;
}

int CBF_ButtonSetStartupArray(int, int, int event) {
    if (committed(event)) SetStartupArray();
    return 0;
}

// A new calculation mode changes the meaning of every teach value, so the sensor gets the
// whole parameter set at once, into RAM. Both are asked first: the conversion rewrites the
// taught tolerances, and the send carries every page value, unsent ones included. On no
// the ring goes back to the mode the variables still hold, and nothing is converted or sent.
int CBF_Calcmode(int, int control, int event) {
    if (!committed(event)) return 0;
    if (!ConfirmCalcModeChange(paraCalcmode, uint16_t(ui::intValue(control)))) {
        ui::setValue(control, paraCalcmode);
        return 0;
    }
    ui::setValue(MAINP_RAM, 1);
    ui::setValue(MAINP_EEPROM, 0);
    ui::setValue(MAINP_FILE, 0);
    target = uint16_t(RAM);
    SetButtonsDimmed(1);
    SortTableTolerance();  // the rows keep their meaning in the new coordinates
    SendPara();            // a failed send runs the time-out reaction; the page keeps the new mode
    InitCalcMode();
    InitEvalMode();
    InitTeachPanel();
    SetButtonsDimmed(0);
    return 0;
}

void BindTeachCallbacks() {
    static const ui::CallbackBinding kControls[] = {
        {"CBF_Calcmode", CBF_Calcmode},
        {"CBF_GridCtt", CBF_GridCtt},
        {"CBF_EditNo", CBF_EditNo},
        {"CBF_RadioInc", CBF_RadioInc},
        {"CBF_ButtonTeachDataTo", CBF_ButtonTeachDataTo},
        {"CBF_ButtonApplyFromAll", CBF_ButtonApplyFromAll},
        {"CBF_ButtonResetTable", CBF_ButtonResetTable},
        {"CBF_EditSetColor", CBF_EditSetColor},
        {"CBF_EditRow", CBF_EditSetColor},
        {"CBF_EditColorNumericRow", CBF_EditSetColor},
        {"CBF_ButtonSetRowColor", CBF_ButtonSetRowColor},
        {"CBF_ButtonSaveArray", CBF_ButtonSaveArray},
        {"CBF_ButtonGetArray", CBF_ButtonGetArray},
        {"CBF_ButtonSetStartupArray", CBF_ButtonSetStartupArray},
    };
    ui::bindCallbacks(kControls, int(sizeof kControls / sizeof kControls[0]));
}

}  // namespace velmora

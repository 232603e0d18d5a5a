// Callbacks of the two parameter pages. Help texts on a right click come from the panel
// tables; these callbacks carry the mode changes, the group check and the table resets.
#include "params/callbacks.h"

#include "common/bindings.h"
#include "common/dimming.h"
#include "common/globals.h"
#include "params/modes.h"
#include "params/panel_values.h"
#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

// ---- parameter page state -----------------------------------------------------------------
CellPos activCell = {1, 1};  // the table starts with its first cell active
CellPos oldCell = {1, 1};

namespace {

bool committed(int event) { return event == ui::EventCommit; }

constexpr const char* kConfirmResetGroups =
    " All 31 rows of the GROUP TABLE will be set to 0. \n The sensor keeps its groups until "
    "you press SEND. \n Reset the table?";

}  // namespace

int CBF_EditLedMode(int, int, int event) {
    if (committed(event)) InitPowerMode();
    return 0;
}

int CBF_EditMaxcolNo(int, int, int event) {
    if (committed(event)) InitMaxVecNo();
    return 0;
}

int CBF_EditOutmode(int, int, int event) {
    if (committed(event)) InitMaxVecNo();
    return 0;
}

// The teach assistants follow the evaluation mode too: MIN DIST fixes the colour tolerance.
int CBF_Evalmode(int, int, int event) {
    if (committed(event)) {
        InitEvalMode();
        InitTeachPanel();
    }
    return 0;
}

// External teach decides which trigger modes exist; the power sliders follow the LED mode.
int CBF_EditExteach(int, int, int event) {
    if (committed(event)) {
        InitExteach();
        InitPowerMode();
    }
    return 0;
}

int CBF_EditTrigger(int, int, int event) {
    if (committed(event)) InitTrigger();
    return 0;
}

int CBF_EditColorGroups(int, int, int event) {
    if (committed(event)) {
        InitColorGroups();
        InitMaxVecNo();
    }
    return 0;
}

// A group the outputs cannot show is reported as soon as it is typed; the value stays.
int CBF_EditGridGroups(int, int control, int event) {
    if (event == ui::EventDiscard) return 0;
    if (event == ui::EventValueChanged) {
        double v = ui::cellValue(control, activCell.col, activCell.row);
        if (paraOutmode != 1 && v > anzOut - 1) ShowGroupWarning();
        oldCell = activCell;
        return 0;
    }
    ui::activeCell(control, &activCell.col, &activCell.row);
    return 0;
}

// The resets change only the cells; the variables follow at the next GetPanelValues. The
// groups of all rows go at once, so the operator is asked first.
int CBF_ButtonResetGroupTable(int, int, int event) {
    if (!committed(event)) return 0;
    if (!ui::confirmPopup("ATTENTION!", kConfirmResetGroups)) return 0;
    for (int r = 1; r <= 31; ++r) ui::setCell(PARAP2_GROUPTABLE, 1, r, 0.0);
    return 0;
}

int CBF_ButtonResetHoldTable(int, int, int event) {
    if (committed(event)) {
        const double v = ui::value(PARAP2_HOLDRESETVALUE);
        for (int r = 1; r <= 32; ++r) ui::setCell(PARAP2_HOLDTABLE, 1, r, v);
    }
    return 0;
}

// Controls whose value simply waits for the next transfer; only their help text reacts.
int CBF_ParamHelpOnly(int, int, int) { return 0; }

int CBF_PARAP2(int, int) { return 0; }

void BindParamCallbacks() {
    static const ui::CallbackBinding kControls[] = {
        {"CBF_SlidePower", CBF_ParamHelpOnly},
        {"CBF_EditLedMode", CBF_EditLedMode},
        {"CBF_EditGain", CBF_ParamHelpOnly},
        {"CBF_EditAverage", CBF_ParamHelpOnly},
        {"CBF_EditIntegral", CBF_ParamHelpOnly},
        {"CBF_EditMaxcolNo", CBF_EditMaxcolNo},
        {"CBF_EditOutmode", CBF_EditOutmode},
        {"CBF_EditIntlim", CBF_ParamHelpOnly},
        {"CBF_Evalmode", CBF_Evalmode},
        {"CBF_EditExteach", CBF_EditExteach},
        {"CBF_EditTrigger", CBF_EditTrigger},
        {"CBF_EditColorGroups", CBF_EditColorGroups},
        {"CBF_EditGridGroups", CBF_EditGridGroups},
        {"CBF_ButtonResetGroupTable", CBF_ButtonResetGroupTable},
        {"CBF_EditGridHold", CBF_ParamHelpOnly},
        {"CBF_EditResetHold", CBF_ParamHelpOnly},
        {"CBF_ButtonResetHoldTable", CBF_ButtonResetHoldTable},
    };
    static const ui::PanelCallbackBinding kPanels[] = {{"CBF_PARAP2", CBF_PARAP2}};
    ui::bindCallbacks(kControls, int(sizeof kControls / sizeof kControls[0]));
    ui::bindPanelCallbacks(kPanels, int(sizeof kPanels / sizeof kPanels[0]));
}

}  // namespace velmora

// ---- the window's command exchanges with the panels -------------------------------------------
#include "link/commands.h"

#include <cstdio>

#include "common/globals.h"
#include "link/exchange.h"
#include "link/link_status.h"
#include "link/request.h"
#include "link/sensor_events.h"
#include "link/state.h"
#include "params/block.h"
#include "params/modes.h"
#include "params/panel_values.h"
#include "params/refresh.h"
#include "params/unsent_edits.h"
#include "params/variables.h"
#include "protocol/frame.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

using enum frame::Order;

// A write that stops after its first exchange leaves the sensor working with part of the new
// parameters and part of the old ones, which "TIMEOUT" alone does not tell. `echoed` is the
// number of exchanges the sensor confirmed. When the very first failed, nothing was taken.
void reportStoppedSend(int echoed) {
    const int rows = anzVec;
    char text[200];
    if (echoed <= 0) return;
    if (echoed == 1)
        std::snprintf(text, sizeof text,
                      "SEND stopped at the second half of the general parameters: the sensor "
                      "holds a mix of old and new parameters. Send again.");
    else if (echoed < 2 + rows)  // rows counted as the tables and the sensor count them
        std::snprintf(text, sizeof text,
                      "SEND stopped at row %d of rows 0 to %d: the sensor holds a mix of old and "
                      "new parameters. Send again.",
                      echoed - 2, rows - 1);
    else
        std::snprintf(text, sizeof text,
                      "SEND stopped before the sensor stored the parameters in its EEPROM: it "
                      "works with the new ones, but may start with the old ones. Send again.");
    ui::messagePopup("ATTENTION!", text);
}

}  // namespace

void CheckComLine(UnsentEdits edits) {
    if (!IdentifySensor()) return;
    ShowIdentificationStatus();
    TellIdentified();

    if (edits == UnsentEdits::Keep)
        ReadSensorSetOnly();
    else
        GetPara();
    if (comecho == 1) {
        ui::setDimmed(INTERFACEP_ACCEPT, false);
        ui::setDimmed(INTERFACEP_CHANGEBAUD, false);
    }
}

void SendPara() {
    GetPanelValues();
    CopyVarsToPP();
    const int echoed = WriteParameterSet();
    NoteSensorSetSent(echoed);  // what the sensor confirmed, also of a write that stopped
    if (comecho == 1) TellParameters();
    if (comecho == 0) reportStoppedSend(echoed);
}

void GetPara() {
    if (!ReadParameterSet()) return;
    NoteSensorSetRead();
    TellParameters();
    // The trigger ring offers the external modes only with external teach off, so that
    // mode goes first; then every control and every mode-dependent state.
    ui::setValue(PARAP1_EXTEACH, paraExteach);
    ui::setValue(PARAP1_LEDMODE, paraLedmode);
    InitExteach();
    SetPanelValues();
    InitPanelCtrlAttr();
}

void ReadSensorSetOnly() {
    // The read goes through the variables; they get the pages' values back, so that every
    // routine that takes them as the working copy finds what the pages show.
    uint16_t kept[kParaBlockWords];
    PackParaVars(kept);
    if (ReadParameterSet()) {
        NoteSensorSetRead();
        TellParameters();
    }
    UnpackParaVars(kept);
}

}  // namespace velmora

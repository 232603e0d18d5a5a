// ---- callbacks of the transfer buttons, the target selectors and the interface page -------
#include <QByteArray>
#include <cstdio>
#include <cstring>

#include "common/bindings.h"
#include "common/dimming.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "link/commands.h"
#include "link/exchange.h"
#include "link/link_status.h"
#include "link/settings.h"
#include "link/state.h"
#include "params/panel_values.h"
#include "params/param_file.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

// Applied to the UTF-8 form, so it counts bytes, without the closing NUL.
constexpr int kSensorIdMax = 99;  // characters of the sensor ID copied to other panels

bool committed(int event) { return event == ui::EventCommit; }

// ---- main panel: SEND, GET, STOP (GO: display/)
// --------------------------------------------------------

int CBF_ButtonSend(int, int, int event) {
    // The refusal comes before the dimming, so an early return leaves no buttons dimmed. Past that
    // point no path returns before they are released again; keep it so when adding a step.
    if (!committed(event)) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    SetButtonsDimmed(1);
    if (target == DATFILE)
        SendParaToFile();
    else
        SendPara();
    SetButtonsDimmed(0);
    return 0;
}

int CBF_ButtonGet(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    // The sensor's set replaces the pages: values it has not received are asked about first.
    if (target != DATFILE && AskAboutUnsentEdits() == UnsentEdits::Keep) return 0;
    // Dimmed only once the question about unsent edits is settled, so an operator who keeps the
    // edits finds the buttons as they were.
    SetButtonsDimmed(1);
    if (target == DATFILE)
        ReadParaFromFile();
    else
        GetPara();
    SetButtonsDimmed(0);
    return 0;
}

// Unlike SEND and GET, this one is not refused while an exchange runs, as it has to work while the
// loop is busy. It only asks for the end and returns at once.
int CBF_ButtonStop(int, int, int event) {
    if (committed(event)) EndAcquisitionLoop();  // the running loop ends at its next test
    return 0;
}

// ---- target selectors: exactly one is on, RAM is the fallback --------------------------------

void selectTarget(int on, int target1, int target2, uint16_t chosen) {
    // Switching one selector on clears the other two. Switching it off falls back to RAM, and for
    // the RAM selector itself that means it goes straight back on. So with EEPROM on, choosing
    // FILE clears EEPROM, and switching FILE off then leads to RAM, not back to EEPROM.
    if (on) {
        target = chosen;
        ui::setValue(target1, 0);
        ui::setValue(target2, 0);
    } else {
        target = uint16_t(RAM);
        ui::setValue(MAINP_RAM, 1);
    }
}

// Each selector hands over the other two as the ones to clear, never itself; a mix-up here would
// leave two on at once.
int CBF_SelectRAM(int, int control, int event) {
    if (event != ui::EventValueChanged) return 0;
    selectTarget(ui::intValue(control), MAINP_EEPROM, MAINP_FILE, uint16_t(RAM));
    return 0;
}

int CBF_SelectEEPROM(int, int control, int event) {
    if (event != ui::EventValueChanged) return 0;
    selectTarget(ui::intValue(control), MAINP_RAM, MAINP_FILE, uint16_t(EEPROM));
    return 0;
}

int CBF_SelectFILE(int, int control, int event) {
    if (event != ui::EventValueChanged) return 0;
    selectTarget(ui::intValue(control), MAINP_RAM, MAINP_EEPROM, uint16_t(DATFILE));
    return 0;
}

// ---- interface page ----------------------------------------------------------------------

int CBF_EditCommunicationProtocol(int, int, int event) {
    if (!committed(event)) return 0;
    InitConnectPanel();
    // Both buttons go dim because the page now shows settings edited since they were last
    // released. The handlers here only ever dim these two by name and never release them that way.
    ui::setDimmed(INTERFACEP_ACCEPT, true);
    ui::setDimmed(INTERFACEP_CHANGEBAUD, true);
    return 0;
}

int CBF_EditSelectComPort(int, int, int event) {
    if (!committed(event)) return 0;
    ShowComPortDevice();
    ui::setDimmed(INTERFACEP_ACCEPT, true);
    ui::setDimmed(INTERFACEP_CHANGEBAUD, true);
    return 0;
}

int CBF_StringDevicePath(int, int, int event) {
    // An edit counts before it is committed, so the buttons are already dim while the path is
    // being changed.
    if (committed(event) || event == ui::EventValueChanged) {
        ShowComPortDevice();
        ui::setDimmed(INTERFACEP_ACCEPT, true);
        ui::setDimmed(INTERFACEP_CHANGEBAUD, true);
    }
    return 0;
}

int CBF_EditSelectBaudrate(int, int, int event) {
    // Only the accept button is dimmed: the one that changes the rate keeps its state, so a newly
    // picked rate can still be used with it.
    if (committed(event)) ui::setDimmed(INTERFACEP_ACCEPT, true);
    return 0;
}

int CBF_StringIpAdress(int, int, int event) {
    if (committed(event)) CommitRecentServer();
    return 0;
}

int CBF_StringPortNumber(int, int, int event) {
    // Every edit counts, the one that empties the field too: that one confirms nothing.
    if (committed(event) || event == ui::EventValueChanged) ui::setDimmed(INTERFACEP_ACCEPT, true);
    return 0;
}

int CBF_ButtonTryToConnect(int, int, int event) {
    // Goes through the same steps as SEND: refuse, dim, act, release. The buttons stay dimmed
    // until TryToConnect has returned.
    if (!committed(event)) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    SetButtonsDimmed(1);
    TryToConnect();
    SetButtonsDimmed(0);
    return 0;
}

int CBF_ButtonAccept(int, int, int event) {
    if (!committed(event)) return 0;
    if (SaveCommunicationSettings()) ShowChildPanelTab(2);  // a failure was said; stay here
    return 0;
}

int CBF_ButtonChangeBaudrate(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    SetButtonsDimmed(1);
    // Dimmed before the change and not after it, so that a state ChangeBaudrate gives these two is
    // not overwritten here.
    ui::setDimmed(INTERFACEP_ACCEPT, true);
    ui::setDimmed(INTERFACEP_CHANGEBAUD, true);
    ChangeBaudrate();
    SetButtonsDimmed(0);
    return 0;
}

int CBF_EditID(int, int, int event) {
    if (!committed(event)) return 0;
    const QByteArray id = ui::text(INTERFACEP_SENSORID).toUtf8();
    // The cut must not split a character. With 98 plain letters and a final two-byte one, the text
    // has 100 bytes and n starts at 99; byte 99 is a continuation byte, so n drops to 98 and the
    // last character goes as a whole. A text that fits is not shortened.
    int n = id.size() < kSensorIdMax ? int(id.size()) : kSensorIdMax;
    while (n > 0 && n < id.size() && (uchar(id[n]) & 0xC0) == 0x80) --n;  // whole characters
    char text[kSensorIdMax + 1];
    std::memcpy(text, id.constData(), size_t(n));
    text[n] = '\0';
    ui::setValue(COLBIGP_ID, text);
    ui::setValue(GRPBIGP_ID, text);
    ui::setValue(RECP_ID, text);
    return 0;
}

}  // namespace

// The handlers above have no name outside their namespace, so a new one takes effect only through
// a row in this table. The table is static and stays valid after the call.
void BindLinkCallbacks() {
    static const ui::CallbackBinding kBindings[] = {
        {"CBF_ButtonSend", CBF_ButtonSend},
        {"CBF_ButtonGet", CBF_ButtonGet},
        {"CBF_ButtonStop", CBF_ButtonStop},
        {"CBF_SelectRAM", CBF_SelectRAM},
        {"CBF_SelectEEPROM", CBF_SelectEEPROM},
        {"CBF_SelectFILE", CBF_SelectFILE},
        {"CBF_EditCommunicationProtocol", CBF_EditCommunicationProtocol},
        {"CBF_EditSelectComPort", CBF_EditSelectComPort},
        {"CBF_StringDevicePath", CBF_StringDevicePath},
        {"CBF_EditSelectBaudrate", CBF_EditSelectBaudrate},
        {"CBF_StringIpAdress", CBF_StringIpAdress},
        {"CBF_StringPortNumber", CBF_StringPortNumber},
        {"CBF_ButtonTryToConnect", CBF_ButtonTryToConnect},
        {"CBF_ButtonAccept", CBF_ButtonAccept},
        {"CBF_ButtonChangeBaudrate", CBF_ButtonChangeBaudrate},
        {"CBF_EditID", CBF_EditID},
    };
    ui::bindCallbacks(kBindings, int(sizeof kBindings / sizeof kBindings[0]));
    // Every failed exchange, wherever it happens, shows on the panels.
    SetFailureReaction(SetPopupTimeout);
}

}  // namespace velmora

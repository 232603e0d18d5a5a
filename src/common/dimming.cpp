#include "common/dimming.h"

#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {
const int kExchangeStarters[] = {
    MAINP_SEND,
    MAINP_GET,
    MAINP_GO,
    MAINP_RAM,
    MAINP_EEPROM,
    MAINP_FILE,
    PARAP1_CALCMODE,
    INTERFACEP_TRY,
    INTERFACEP_BAUDRATE,
    CALIBP1_SEND,
    CALIBP1_GET,
    CALIBP1_CALC,
    CALIBP2_SEND,
    CALIBP2_GET,
    CALIBP2_CALC,
    RECP_MODE,
    RECP_START,
    RECP_TRIG_START,
    RECP_SELECT_FILE,
    TEACHP2_START,
    // The link itself must not change under a running exchange: a transport switched in the
    // middle would send the next request down a closed link.
    INTERFACEP_PROTOCOL,
    INTERFACEP_COMPORT,
    INTERFACEP_DEVICEPATH,
    INTERFACEP_SERVER,
    INTERFACEP_PORTNUMBER,
};

int running;  // operations under way, nested ones included
}  // namespace

void SetButtonsDimmed(int dimmed) {
    if (dimmed != 0) {
        ++running;
    } else if (running > 0) {
        --running;
    }
    const bool dim = running > 0;
    for (int c : kExchangeStarters) ui::setDimmed(c, dim);
    ui::processEvents();
}

bool ExchangeRunning() { return running > 0; }

bool RefuseWhileExchangeRuns() {
    if (running == 0) return false;
    ui::messagePopup("ATTENTION!",
                     "The sensor is busy with another operation.\n"
                     "Try again when it has ended.");
    return true;
}

}  // namespace velmora

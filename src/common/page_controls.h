// Lists of controls that several folders use, each kept here once: the controls that start or
// steer a sensor exchange, and the data page's five output LEDs.
#pragma once

#include "ui/panels/ids.h"

namespace velmora {

// What keeps a second exchange from starting while one runs (common/dimming.h).
enum class WhileExchanging {
    Dimmed,   // starts an exchange; dimmed while one runs
    Refuses,  // starts an exchange; stays usable, its callback refuses while one runs
    Steers,   // starts none itself but changes what one does; dimmed while one runs
};

struct ExchangeControl {
    int id;
    WhileExchanging guard;
};

// Beside the controls that start exchanges, those that steer one (the target, the modes, the
// record file) and the link's own settings are dimmed as well: a transport switched during
// GO would send the next request down a closed link.
inline constexpr ExchangeControl kExchangeControls[] = {
    {MAINP_SEND, WhileExchanging::Dimmed},
    {MAINP_GET, WhileExchanging::Dimmed},
    {MAINP_GO, WhileExchanging::Dimmed},
    {INTERFACEP_TRY, WhileExchanging::Dimmed},
    {TEACHP2_START, WhileExchanging::Dimmed},
    {RECP_START, WhileExchanging::Dimmed},
    {RECP_TRIG_START, WhileExchanging::Dimmed},
    {CALIBP1_CALC, WhileExchanging::Dimmed},
    {CALIBP1_SEND, WhileExchanging::Dimmed},
    {CALIBP1_GET, WhileExchanging::Dimmed},
    {CALIBP2_CALC, WhileExchanging::Dimmed},
    {CALIBP2_SEND, WhileExchanging::Dimmed},
    {CALIBP2_GET, WhileExchanging::Dimmed},
    {INTERFACEP_CHANGEBAUD, WhileExchanging::Refuses},
    {DATAP_TEACHMEAN, WhileExchanging::Refuses},
    {DATAP_TEACHREC, WhileExchanging::Refuses},
    {RECP_MANUAL, WhileExchanging::Refuses},
    {MAINP_RAM, WhileExchanging::Steers},
    {MAINP_EEPROM, WhileExchanging::Steers},
    {MAINP_FILE, WhileExchanging::Steers},
    {PARAP1_CALCMODE, WhileExchanging::Steers},
    {INTERFACEP_BAUDRATE, WhileExchanging::Steers},
    {RECP_MODE, WhileExchanging::Steers},
    {RECP_SELECT_FILE, WhileExchanging::Steers},
    {INTERFACEP_PROTOCOL, WhileExchanging::Steers},
    {INTERFACEP_COMPORT, WhileExchanging::Steers},
    {INTERFACEP_DEVICEPATH, WhileExchanging::Steers},
    {INTERFACEP_SERVER, WhileExchanging::Steers},
    {INTERFACEP_PORTNUMBER, WhileExchanging::Steers},
};

// The output LEDs of the data page, output 0 first (anzOut of them).
inline constexpr int kOutLeds[5] = {DATAP_OUT0, DATAP_OUT1, DATAP_OUT2, DATAP_OUT3, DATAP_OUT4};

}  // namespace velmora

// The controls that start exchanges with the sensor, and what keeps a second exchange from
// starting while one runs: most are dimmed for the time; a few stay usable and their
// callbacks refuse. Beside them, the controls that steer what an exchange does (the target,
// the modes, the record file) and the link's own settings are dimmed as well: a transport
// switched during GO would send the next request down a closed link.
#pragma once

#include <vector>

#include "ui/panels/ids.h"

namespace test {

enum class WhileExchanging {
    Dimmed,   // starts an exchange; dimmed while one runs
    Refuses,  // starts an exchange; stays usable, its callback refuses while one runs
    Steers,   // starts none itself but changes what one does; dimmed while one runs
};

struct ExchangeControl {
    int id;
    WhileExchanging guard;
};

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

// The buttons that start an exchange, dimmed or not while one runs.
inline std::vector<int> exchangeStarters() {
    std::vector<int> v;
    for (const ExchangeControl& c : kExchangeControls)
        if (c.guard != WhileExchanging::Steers) v.push_back(c.id);
    return v;
}

// Every control an exchange dims while it runs, and nothing else.
inline std::vector<int> dimmedWhileExchanging() {
    std::vector<int> v;
    for (const ExchangeControl& c : kExchangeControls)
        if (c.guard != WhileExchanging::Refuses) v.push_back(c.id);
    return v;
}

}  // namespace test

// Opening the link from the window: the serial port, the TCP connection and the TCP receive
// callback, with what the status displays say about it.
#pragma once

#include <cstdint>

#include "link/link_open.h"

namespace velmora {

// OpenSerialLink; on failure the error text also goes to both status displays.
void InitRS232();
// OpenTcpLink with ClientTCPCB and the wait cursor; on failure the error text also goes to
// both status displays.
void InitTCP_IP();
// Receive callback of the TCP conversation (event 2: the server closed; 3: data ready).
int ClientTCPCB(unsigned handle, int xType, int errCode, void* callbackData);

}  // namespace velmora

// Opening the link: the serial port, the TCP connection and the TCP receive callback.
#pragma once

#include <cstdint>

namespace velmora {

// Closes the serial port and opens it again: the device of `comport` (or comDevice when it
// is set) at the rate of `baudrate`, 8N1, no handshake. Clears poll. Leaves the result in
// `ret`; on failure the error text goes to szStatus and both status displays.
void InitRS232();
// Drops the current TCP conversation and connects to ipBuf:portNum within 5 s, keeping the
// window alive meanwhile. Leaves the result in `ret` and sets tcpcon; on failure the error
// text goes to szStatus and both status displays.
void InitTCP_IP();
// Receive callback of the TCP conversation (event 2: the server closed; 3: data ready).
int ClientTCPCB(unsigned handle, int xType, int errCode, void* callbackData);

// Closes the serial port; harmless when it is not open.
void CloseSerialPort();
// Ends the TCP conversation, if any: g_hconversation = 0, tcpcon = 0. No callback follows.
void CloseTcpConversation();

}  // namespace velmora

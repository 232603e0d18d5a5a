// Opening and closing the link without panels: the serial port, the TCP connection, the
// bytes the TCP server sends and its hang-up. The window's InitRS232 and InitTCP_IP, and
// velmora-cli, are built on these.
#pragma once

#include <cstdint>

#include "link/tcp_transport.h"

namespace velmora {

inline constexpr int kOpenFailureSize = 512;
// Why the last opening failed and what to do about it, in one or two lines: for the serial
// port, that no device has the number, or the device, the system's reason and the remedy;
// for TCP, the server and the system's reason in words. Empty after an opening that worked.
extern char openFailureText[kOpenFailureSize];

// Closes the serial port and opens it again: the device of `comport` (or comDevice when it
// is set) at the rate of `baudrate`, 8N1, no handshake. Clears poll. Leaves the result in
// `ret` and returns it; on failure the error text is in szStatus and why in openFailureText.
int16_t OpenSerialLink();
// Drops the current TCP conversation and connects to ipBuf:portNum within 5 s, processing
// events meanwhile; received data and the server's hang-up go to `callback`. Leaves the
// result in `ret` (and returns it), sets tcpcon and g_hconversation; on failure the error
// text is in szStatus and why in openFailureText.
int16_t OpenTcpLink(comlink::TcpCallback callback);

// Closes the serial port; harmless when it is not open.
void CloseSerialPort();
// Ends the TCP conversation, if any: g_hconversation = 0, tcpcon = 0. No callback follows.
void CloseTcpConversation();
// True while the selected link is TCP and no connection is open.
bool TcpLinkClosed();

// For the receive callback: stores what the server sent for the awaited answer and drops
// the rest (ReceiveAnswerBytes), processing events after every stored piece.
void ReceiveTcpAnswer();
// For the receive callback: the server has closed the connection (tcpcon = 0).
void NoteServerHangUp();

}  // namespace velmora

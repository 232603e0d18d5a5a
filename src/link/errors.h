// Codes and texts of the link: the negative codes of a failed port opening or connection,
// the status texts shown for them, and the baud rates behind the baud-rate index.
#pragma once

#include <cstdint>

namespace comlink {

// Failed serial port opening.
inline constexpr int kComSystemError = -1;
inline constexpr int kComInvalidPort = -2;
inline constexpr int kComPortNotOpen = -3;
inline constexpr int kComIoError = -4;
inline constexpr int kComNoPortFound = -6;
inline constexpr int kComCannotOpen = -7;
inline constexpr int kComTimeout = -99;

// Failed TCP connection (the full list of texts is in tcpErrorText).
inline constexpr int kTcpUnableToEstablish = -2;
inline constexpr int kTcpFailedToConnect = -4;
inline constexpr int kTcpTooManyConversations = -6;
inline constexpr int kTcpWriteFailed = -8;
inline constexpr int kTcpInvalidParameter = -9;
inline constexpr int kTcpTimeOut = -11;
inline constexpr int kTcpNoConnection = -12;
inline constexpr int kTcpGeneralIo = -13;
inline constexpr int kTcpConnectionClosed = -14;
inline constexpr int kTcpNetworkNotReady = -17;
inline constexpr int kTcpOther = -100;  // no text of its own: "Connection to server failed"

// Status text for a failed serial port opening (code < 0).
const char* comErrorText(int code);
// Status text for a failed TCP connection (code < 0).
const char* tcpErrorText(int code);
// Baud rate of index 0..4 (9600 .. 115200); any other index runs at 19200.
int32_t baudRateOf(uint16_t index);

}  // namespace comlink

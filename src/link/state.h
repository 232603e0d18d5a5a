// Link state: transmit and receive buffers and the connection globals.
#pragma once

#include <cstdint>

namespace velmora {

inline constexpr int kLinkBufSize = 1024;

// The values of comprotocol.
enum : uint16_t { kProtocolSerial = 0, kProtocolTcp = 1 };

extern unsigned char szWriteBuf[kLinkBufSize];  // transmit buffer; bytes 0..35 = request
extern unsigned char szReadBuf[kLinkBufSize];   // receive buffer; answer from offset 0
extern uint16_t order;                          // command code of the request being made
extern uint16_t comprotocol;                    // kProtocolSerial or kProtocolTcp
extern uint16_t comport;                        // serial port number, 1 = first port
extern uint16_t baudrate;                       // baud-rate index 0..4 (9600..115200)
extern char comDevice[256];      // serial device path; when not empty it replaces comport
extern char ipBuf[256];          // server name or IP address
extern int32_t portNum;          // TCP port number
extern int32_t g_hconversation;  // TCP conversation handle, 0 = none
extern uint16_t tcpcon;          // 1 while a TCP connection is established
extern int32_t dataSize;         // RS-232: bytes in the input queue; TCP: bytes expected
extern int32_t bytesToRead;      // bytes of the current answer still missing
extern int32_t bytesRead;        // result of the last TCP read
extern int32_t answerSurplus;    // bytes behind the last answer in the same arrival, dropped
extern uint64_t unaskedBytes;    // TCP: bytes that came while no answer was awaited, dropped
extern uint16_t nBytesW;         // result of the last write (recorded only)
extern int16_t ret;              // result of the last port opening / connection; < 0 = failure
extern double tstart;            // start of the current wait, seconds
extern double tdiff;             // elapsed time of the current wait, seconds
extern uint16_t comecho;         // 1 = the last tested exchange succeeded
extern uint16_t poll;            // 1 while an acquisition loop runs
extern char szStatus[48];        // last link error text

// The acquisition loops (GO, recording, the calibration measurement, the recorded-value teach,
// a replay) run while poll is 1 and test it once per frame. Every change of poll is one of
// these two, so a search for them finds every writer.
//
// A loop runs from here. Its starters set it before they dim the buttons and send the first
// request, so that a STOP pressed meanwhile is not lost: the loop's first test ends it.
inline void StartAcquisitionLoop() { poll = 1; }
// The running acquisition loop ends at its next test: STOP, a time-out, a page or table change
// that leaves the loop's frames meaningless, or the loop's own end.
inline void EndAcquisitionLoop() { poll = 0; }

}  // namespace velmora

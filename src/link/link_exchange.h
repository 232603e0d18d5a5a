// One exchange with the sensor: send the request in szWriteBuf, wait for the 36-byte
// answer, test or use it, and the common reaction when the answer is missing or wrong.
// No panels: the window and velmora-cli share it, each with its own failure reaction.
#pragma once

#include <cstdint>

namespace velmora {

inline constexpr double kAnswerLimit = 3.0;          // seconds, every answer but identification
inline constexpr double kIdentAnswerLimitTcp = 5.0;  // seconds, identification over TCP
inline constexpr int kTcpWriteTimeoutMs = 2000;
inline constexpr int kTcpIdentWriteTimeoutMs = 5000;

// Discards what waits in the serial input queue (nothing when the port is closed); what
// was written still goes out.
void FlushComQueues();
// Over RS-232, discards the input queue; over TCP nothing.
void FlushIfSerial();
// Sends the 36 request bytes of szWriteBuf over the selected transport; the result goes
// to nBytesW and is not evaluated (a failed write shows as a missing answer).
void SendRequest(int tcpWriteTimeoutMs);
// Waits up to `limit` seconds for the answer, keeping the window alive without spinning.
// RS-232: ends when 36 bytes wait, reads all waiting bytes into szReadBuf and sets
// bytesToRead = 36 - dataSize. TCP: ends when the receive callback has brought bytesToRead
// to 0, or at once when the server hangs up; the caller has set bytesToRead = dataSize = 36
// before sending. Good when bytesToRead is 0 afterwards.
void WaitForAnswer(double limit);

// Waits for the answer to the request already sent and tests it as an echo of its first
// `len` words; sets comecho, and runs ReactToFailedExchange on failure.
void CheckEcho(int32_t len);
// Sends the request in szWriteBuf and tests the answer as its echo over `len` words; the
// outcome is in comecho, and a failure has run the time-out reaction.
void SendCheckingEcho(int32_t len);

enum class SerialQueues { Flush, Keep };
// One request and its whole answer, the way every exchange that uses the answer goes:
// over RS-232 the queues are flushed first (unless kept), over TCP the receive callback's
// byte count is armed; then the request in szWriteBuf goes out and the answer is awaited
// for up to `limit` seconds. True when all 36 bytes came (bytesToRead 0); the caller reacts
// to a failure.
bool ExchangeFrame(double limit = kAnswerLimit, int tcpWriteTimeoutMs = kTcpWriteTimeoutMs,
                   SerialQueues queues = SerialQueues::Flush);
// Flushes the serial queues, sends the request in szWriteBuf and waits for its answer.
// A whole answer with more bytes behind it in the same arrival leaves bytesToRead 0 and
// answerSurplus > 0: it is there, but no measurement (IsDataAnswer).
void GetDataFrame();
// After a request that went unanswered, the sensor may still send that answer late, and
// the next request's answer right behind it: the first of the two then passes for the
// answer just asked for. True when nothing follows the answer just read for `seconds`
// (a late answer and its successor arrive back to back); false as soon as a byte does.
bool AnswerAloneOnTheLine(double seconds);
// How long the line must stay quiet behind the first answer after a missed one. The sensor
// answers the queued request straight after the late answer, within milliseconds; a second
// leaves no doubt, and is paid once per missed answer.
inline constexpr double kLateAnswerQuiet = 1.0;

// What the program does besides the common reaction when an answer is missing or wrong (the
// window shows "TIMEOUT" and brings the interface tab to the front; the command line
// notes what failed). Installed once, before the first exchange.
using FailureReaction = void (*)();
void SetFailureReaction(FailureReaction reaction);
// The reaction to a missing or wrong answer: poll = 0, comecho = 0, then the installed one.
void ReactToFailedExchange();

}  // namespace velmora

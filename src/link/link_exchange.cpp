// ---- sending requests, waiting for answers, the time-out reaction -------------------------
#include "link/link_exchange.h"

#include <cstdio>

#include "events/wait.h"
#include "link/link_open.h"
#include "link/request.h"
#include "link/serial_transport.h"
#include "link/state.h"
#include "link/tcp_transport.h"
#include "link/trace.h"
#include "protocol/frame.h"

namespace velmora {

namespace {

FailureReaction failureReaction = nullptr;

bool overTcp() { return comprotocol == kProtocolTcp; }

// The trace's view of a finished wait: the answer, or what went wrong.
void traceAnswer() {
    if (bytesToRead == 0) {
        TraceFrame("RX", szReadBuf);
    } else if (TcpLinkClosed()) {
        TraceEvent("DISCONNECT", "no connection: the answer cannot come");
    } else if (bytesToRead < 0) {
        char text[64];
        std::snprintf(text, sizeof text, "order %u: %d bytes instead of %d", unsigned(order),
                      int(dataSize), frame::kBytes);
        TraceEvent("BAD-ANSWER", text);
    } else {
        TraceTimeout(order, frame::kBytes - bytesToRead, tdiff);
    }
}

// The serial wait counts what the driver holds; nothing is read until the wait ends,
// so a surplus byte makes the answer fail just as a missing one does.
void waitSerial(double limit) {
    comlink::SerialTransport& port = comlink::serialTransport();
    tstart = events::timer();
    for (;;) {
        events::processEvents();
        dataSize = port.bytesWaiting();
        tdiff = events::timer() - tstart;
        if (tdiff > limit || dataSize >= frame::kBytes || events::endRequested()) break;
        events::waitForEvents(limit - tdiff + events::kWakeSlack);
    }
    static_assert(comlink::kQueueSize <= kLinkBufSize, "a whole input queue fits szReadBuf");
    if (dataSize > 0) port.read(szReadBuf, dataSize);  // at most the 1024-byte queue
    bytesToRead = frame::kBytes - dataSize;
}

// The receive callback stores the bytes and counts bytesToRead down while we sleep here.
void waitTcp(double limit) {
    tstart = events::timer();
    if (TcpLinkClosed()) return;  // nothing can come: no wait for the time limit
    while (bytesToRead > 0) {
        events::processEvents();
        tdiff = events::timer() - tstart;
        // A server that hangs up instead of answering ends the wait: nothing more can come.
        if (bytesToRead <= 0 || tdiff > limit || TcpLinkClosed() || events::endRequested()) break;
        events::waitForEvents(limit - tdiff + events::kWakeSlack);
    }
}

}  // namespace

void FlushComQueues() { comlink::serialTransport().flush(); }

void FlushIfSerial() {
    if (!overTcp()) FlushComQueues();
}

void SendRequest(int tcpWriteTimeoutMs) {
    const int n = frame::kBytes;
    const int written = overTcp() ? comlink::tcpTransport().write(szWriteBuf, n, tcpWriteTimeoutMs)
                                  : comlink::serialTransport().write(szWriteBuf, n);
    nBytesW = uint16_t(written);
    if (traceOn) {
        TraceFrame("TX", szWriteBuf);
        if (written != n) TraceEvent("TX-FAILED", "the request did not leave whole");
    }
}

void WaitForAnswer(double limit) {
    if (overTcp())
        waitTcp(limit);
    else
        waitSerial(limit);
    if (traceOn) traceAnswer();
}

void CheckEcho(int32_t len) {
    // No events have run since the request went out, so nothing of the answer is lost.
    if (overTcp()) bytesToRead = dataSize = frame::kBytes;
    WaitForAnswer(kAnswerLimit);
    if (bytesToRead != 0) {
        ReactToFailedExchange();
        return;
    }
    comecho = IsEchoOf(szReadBuf, szWriteBuf, len) ? 1 : 0;
    if (comecho == 0) {
        if (traceOn) TraceEvent("BAD-ANSWER", "not the echo of the request");
        ReactToFailedExchange();
    }
}

void SendCheckingEcho(int32_t len) {
    SendRequest(kTcpWriteTimeoutMs);
    CheckEcho(len);
}

bool ExchangeFrame(double limit, int tcpWriteTimeoutMs, SerialQueues queues) {
    answerSurplus = 0;
    if (overTcp()) {
        // The receive callback counts bytesToRead down, so it is armed before sending.
        bytesToRead = dataSize = frame::kBytes;
    } else {
        if (queues == SerialQueues::Flush) FlushComQueues();
        dataSize = 0;
    }
    SendRequest(tcpWriteTimeoutMs);
    WaitForAnswer(limit);
    return bytesToRead == 0;
}

void GetDataFrame() {
    ExchangeFrame();
    // Over RS-232 the wait ends once a frame's worth of bytes waits and reads them all:
    // more than a frame is an answer with bytes in the same arrival that no exchange waits
    // for. Its first 36 bytes are there, so it is a rejected answer (IsDataAnswer), not a
    // missing one.
    if (!overTcp() && bytesToRead < 0) {
        answerSurplus = -bytesToRead;
        bytesToRead = 0;
    }
}

bool AnswerAloneOnTheLine(double seconds) {
    const uint64_t unaskedBefore = unaskedBytes;
    const auto followed = [&] {
        return overTcp() ? unaskedBytes != unaskedBefore || answerSurplus > 0
                         : comlink::serialTransport().bytesWaiting() > 0;
    };
    const double start = events::timer();
    for (;;) {
        events::processEvents();
        if (followed() || events::endRequested()) return false;
        const double left = seconds - (events::timer() - start);
        if (left <= 0 || TcpLinkClosed()) return true;
        events::waitForEvents(left + events::kWakeSlack);
    }
}

void SetFailureReaction(FailureReaction reaction) { failureReaction = reaction; }

void ReactToFailedExchange() {
    EndAcquisitionLoop();
    comecho = 0;
    if (failureReaction != nullptr) failureReaction();
}

}  // namespace velmora

// ---- sending requests, waiting for answers, the time-out reaction -------------------------
#include "link/exchange.h"

#include "common/navigation.h"
#include "link/link_status.h"
#include "link/request.h"
#include "link/serial_transport.h"
#include "link/state.h"
#include "link/tcp_transport.h"
#include "protocol/frame.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr double kWakeSlack = 0.001;  // so the last sleep ends just past the deadline

bool overTcp() { return comprotocol == kProtocolTcp; }

// The serial wait counts what the driver holds; nothing is read until the wait ends,
// so a surplus byte makes the answer fail just as a missing one does.
void waitSerial(double limit) {
    comlink::SerialTransport& port = comlink::serialTransport();
    tstart = ui::timer();
    for (;;) {
        ui::processEvents();
        dataSize = port.bytesWaiting();
        tdiff = ui::timer() - tstart;
        if (tdiff > limit || dataSize >= frame::kBytes) break;
        ui::waitForEvents(limit - tdiff + kWakeSlack);
    }
    static_assert(comlink::kQueueSize <= kLinkBufSize, "a whole input queue fits szReadBuf");
    if (dataSize > 0) port.read(szReadBuf, dataSize);  // at most the 1024-byte queue
    bytesToRead = frame::kBytes - dataSize;
}

// The receive callback stores the bytes and counts bytesToRead down while we sleep here.
void waitTcp(double limit) {
    tstart = ui::timer();
    if (TcpLinkClosed()) return;  // nothing can come: no wait for the time limit
    while (bytesToRead > 0) {
        ui::processEvents();
        tdiff = ui::timer() - tstart;
        // A server that hangs up instead of answering ends the wait: nothing more can come.
        if (bytesToRead <= 0 || tdiff > limit || TcpLinkClosed()) break;
        ui::waitForEvents(limit - tdiff + kWakeSlack);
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
}

void WaitForAnswer(double limit) {
    if (overTcp())
        waitTcp(limit);
    else
        waitSerial(limit);
}

void CheckEcho(int32_t len) {
    // No events have run since the request went out, so nothing of the answer is lost.
    if (overTcp()) bytesToRead = dataSize = frame::kBytes;
    WaitForAnswer(kAnswerLimit);
    if (bytesToRead != 0) {
        SetPopupTimeout();
        return;
    }
    comecho = IsEchoOf(szReadBuf, szWriteBuf, len) ? 1 : 0;
    if (comecho == 0) SetPopupTimeout();
}

void SendCheckingEcho(int32_t len) {
    SendRequest(kTcpWriteTimeoutMs);
    CheckEcho(len);
}

bool ExchangeFrame(double limit, int tcpWriteTimeoutMs, SerialQueues queues) {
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

void GetDataFrame() { ExchangeFrame(); }

void SetPopupTimeout() {
    poll = 0;
    comecho = 0;
    if (TcpLinkClosed()) {
        ShowLinkClosed();  // not a silent sensor: the connection is gone
    } else {
        ui::setValue(DATAP_STATUS, "TIMEOUT");
        ui::setValue(INTERFACEP_STATUS, "TIMEOUT");
    }
    MarkDataStale(true);
    ShowChildPanelTab(1);
}

}  // namespace velmora

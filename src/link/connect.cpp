// ---- opening the serial port and the TCP connection ---------------------------------------
#include "link/connect.h"

#include <cstdio>
#include <cstring>

#include "link/auto_stream.h"
#include "link/errors.h"
#include "link/link_status.h"
#include "link/receive.h"
#include "link/serial_transport.h"
#include "link/state.h"
#include "link/tcp_transport.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr double kConnectTimeout = 5.0;   // seconds
constexpr double kSerialIoTimeout = 2.0;  // seconds a write may wait for the line
constexpr double kWakeSlack = 0.001;      // so the last sleep ends just past the deadline

unsigned lastConversation = 0;  // handles count up from 1; 0 means "none"

void showLinkError(const char* text) {
    std::snprintf(szStatus, sizeof szStatus, "%s", text);
    ui::setValue(DATAP_STATUS, szStatus);
    ui::setValue(INTERFACEP_STATUS, szStatus);
}

// Moves everything the server has sent to where it belongs: to the auto-send reader while
// it is open, else as ReceiveAnswerBytes decides.
class SocketSource final : public ReceiveSource {
public:
    explicit SocketSource(comlink::TcpTransport& tcp) : tcp_(tcp) {}
    int32_t read(unsigned char* dest, int32_t max) override { return tcp_.read(dest, max); }
    void afterPiece() override { ui::processEvents(); }

private:
    comlink::TcpTransport& tcp_;
};

void receiveTcpData() {
    comlink::TcpTransport& tcp = comlink::tcpTransport();
    if (AutoStreamOpen()) return;  // the sensor's own frames: its reader takes them whole
    SocketSource source(tcp);
    ReceiveAnswerBytes(source);
}

}  // namespace

void InitRS232() {
    poll = 0;
    comlink::SerialTransport& port = comlink::serialTransport();
    port.close();
    const int32_t rate = comlink::baudRateOf(baudrate);

    char device[sizeof comDevice];
    int code = 0;
    if (comDevice[0] != '\0') {
        std::snprintf(device, sizeof device, "%.*s", int(sizeof comDevice - 1), comDevice);
    } else if (!comlink::serialDeviceOf(comport, device, sizeof device)) {
        code = comlink::kComInvalidPort;
    }
    if (code == 0) code = port.open(device, rate);
    ret = int16_t(code);
    if (ret < 0) {
        showLinkError(comlink::comErrorText(ret));
        return;
    }
    port.setIoTimeout(kSerialIoTimeout);
    port.flush();
    // Hardware handshake is off from the opening on.
}

void InitTCP_IP() {
    comlink::TcpTransport& tcp = comlink::tcpTransport();
    if (tcpcon) CloseTcpConversation();

    ui::setWaitCursor(true);
    if (++lastConversation == 0) lastConversation = 1;
    char host[sizeof ipBuf];
    std::snprintf(host, sizeof host, "%.*s", int(sizeof ipBuf - 1), ipBuf);
    tcp.startConnect(host, portNum, ClientTCPCB, lastConversation);
    const double t0 = ui::timer();
    while (tcp.state() == comlink::TcpTransport::State::Connecting) {
        const double elapsed = ui::timer() - t0;
        if (elapsed > kConnectTimeout) break;
        ui::waitForEvents(kConnectTimeout - elapsed + kWakeSlack);
    }
    int code = 0;
    switch (tcp.state()) {
        case comlink::TcpTransport::State::Connected:
            code = 0;
            break;
        case comlink::TcpTransport::State::Failed:
            code = tcp.failureCode();
            break;
        case comlink::TcpTransport::State::Connecting:
            tcp.abort();
            code = comlink::kTcpTimeOut;
            break;
        case comlink::TcpTransport::State::Idle:
            code = comlink::kTcpConnectionClosed;
            break;
    }
    ui::setWaitCursor(false);

    ret = int16_t(code);
    if (ret < 0) {
        g_hconversation = 0;
        showLinkError(comlink::tcpErrorText(ret));
        tcpcon = 0;
        return;
    }
    g_hconversation = int32_t(lastConversation);
    tcpcon = 1;
}

int ClientTCPCB(unsigned handle, int xType, int errCode, void* callbackData) {
    (void)handle;
    (void)errCode;
    (void)callbackData;
    switch (xType) {
        case comlink::kTcpEventDisconnect:
            // Forget the conversation before the pop-up: its dialog runs the event loop.
            g_hconversation = 0;
            tcpcon = 0;
            ui::messagePopup("TCP Client", "Server has closed connection!");
            ShowLinkClosed();
            MarkDataStale(true);
            break;
        case comlink::kTcpEventDataReady:
            receiveTcpData();
            break;
        default:
            break;
    }
    return 0;
}

void CloseSerialPort() { comlink::serialTransport().close(); }

void CloseTcpConversation() {
    comlink::tcpTransport().abort();
    g_hconversation = 0;
    tcpcon = 0;
}

}  // namespace velmora

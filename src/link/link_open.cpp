// ---- opening the serial port and the TCP connection, without panels -----------------------
#include "link/link_open.h"

#include <cstdio>

#include "events/wait.h"
#include "link/device_access.h"
#include "link/errors.h"
#include "link/open_failure.h"
#include "link/receive.h"
#include "link/serial_ports.h"
#include "link/serial_transport.h"
#include "link/state.h"
#include "link/trace.h"

namespace velmora {

char openFailureText[kOpenFailureSize];

namespace {

constexpr double kConnectTimeout = 5.0;   // seconds
constexpr double kSerialIoTimeout = 2.0;  // seconds a write may wait for the line

unsigned lastConversation = 0;  // handles count up from 1; 0 means "none"

// The short error text goes to szStatus, cut to its size; the longer explanation goes separately
// through noteWhy to openFailureText.
void noteFailure(const char* text) {
    std::snprintf(szStatus, sizeof szStatus, "%s", text);
    if (traceOn) TraceEvent("OPEN", text);
}

void noteWhy(const QString& text) {
    std::snprintf(openFailureText, sizeof openFailureText, "%s", text.toUtf8().constData());
}

// The device, what the system said, and what the operator can do about it. Examined at
// once, as the user who just failed to open it.
void explainOpenFailure(const char* device) {
    OpenFailureFacts facts;
    facts.device = device;
    facts.reason = comlink::serialTransport().lastFailure().toStdString();
    comlink::ExamineDevice(device, &facts);
    noteWhy(QString::fromStdString(ExplainOpenFailure(facts)));
}

// Lets ReceiveAnswerBytes read from the TCP transport, which it refers to but does not own. Since
// afterPiece processes events, other handlers can run and change the link's globals between two
// reads.
class SocketSource final : public ReceiveSource {
public:
    explicit SocketSource(comlink::TcpTransport& tcp) : tcp_(tcp) {}
    int32_t read(unsigned char* dest, int32_t max) override { return tcp_.read(dest, max); }
    void afterPiece() override { events::processEvents(); }

private:
    comlink::TcpTransport& tcp_;
};

}  // namespace

// The acquisition loop is ended and the old port closed before the new device is even looked up,
// so a call that fails leaves no earlier port open.
int16_t OpenSerialLink() {
    EndAcquisitionLoop();
    comlink::SerialTransport& port = comlink::serialTransport();
    port.close();
    const int32_t rate = comlink::baudRateOf(baudrate);

    char device[sizeof comDevice];
    int code = 0;
    // Tells two failures apart: a number with no device behind it leaves nothing to examine, so
    // its explanation comes from the list of ports instead.
    bool numberWithoutDevice = false;
    openFailureText[0] = '\0';
    if (comDevice[0] != '\0') {
        // The precision stops the read one byte short of comDevice's size, so a buffer filled
        // without a terminator is not overrun.
        std::snprintf(device, sizeof device, "%.*s", int(sizeof comDevice - 1), comDevice);
    } else if (!comlink::serialDeviceOf(comport, device, sizeof device)) {
        std::snprintf(device, sizeof device, "port %u", unsigned(comport));
        code = comlink::kComInvalidPort;
        numberWithoutDevice = true;
    }
    if (traceOn) {
        char name[sizeof device + 32];
        std::snprintf(name, sizeof name, "serial %s %d", device, int(rate));
        SetTraceLink(name);
    }
    // When the number had no device, code is already set and device holds only words such as "port
    // 7" for the trace, which must not be opened.
    if (code == 0) code = port.open(device, rate);
    ret = int16_t(code);
    if (ret < 0) {
        noteFailure(comlink::comErrorText(ret));
        if (numberWithoutDevice)
            noteWhy(comlink::DescribePortNumber(comlink::SerialPortList(), comport));
        else
            explainOpenFailure(device);
        return ret;
    }
    port.setIoTimeout(kSerialIoTimeout);
    port.flush();
    // Hardware handshake is off from the opening on.
    if (traceOn) TraceEvent("OPEN", "ok");
    return ret;
}

// Makes a blocking call of an asynchronous connect: it starts the attempt, processes events until
// the state leaves Connecting, the time is up or the program is asked to end, then derives the
// result from the state it finds.
int16_t OpenTcpLink(comlink::TcpCallback callback) {
    comlink::TcpTransport& tcp = comlink::tcpTransport();
    if (tcpcon) CloseTcpConversation();

    // When the unsigned counter wraps round to 0 it moves on to 1, because 0 in g_hconversation
    // stands for no conversation.
    if (++lastConversation == 0) lastConversation = 1;
    char host[sizeof ipBuf];
    // A local copy keeps the host that was tried for the failure text, even if events handled
    // during the wait change ipBuf.
    std::snprintf(host, sizeof host, "%.*s", int(sizeof ipBuf - 1), ipBuf);
    if (traceOn) {
        char name[sizeof host + 32];
        std::snprintf(name, sizeof name, "tcp %s:%d", host, int(portNum));
        SetTraceLink(name);
    }
    tcp.startConnect(host, portNum, callback, lastConversation);
    const double t0 = events::timer();
    while (tcp.state() == comlink::TcpTransport::State::Connecting && !events::endRequested()) {
        const double elapsed = events::timer() - t0;
        if (elapsed > kConnectTimeout) break;
        // Waits only for the time that is left: after 2 s that is 3 s plus the slack, which lets a
        // wait that runs its full length end beyond the limit, so the next pass leaves the loop.
        events::waitForEvents(kConnectTimeout - elapsed + events::kWakeSlack);
    }
    int code = 0;
    QString why;
    switch (tcp.state()) {
        case comlink::TcpTransport::State::Connected:
            code = 0;
            break;
        case comlink::TcpTransport::State::Failed:
            code = tcp.failureCode();
            why = tcp.failureReason();
            break;
        // Reached when the time ran out, and also when the program was asked to end; both are
        // reported as a time-out. The pending attempt is aborted so that it does not go on after
        // this function has returned.
        case comlink::TcpTransport::State::Connecting:
            tcp.abort();
            code = comlink::kTcpTimeOut;
            why = QString("no answer within %1 s").arg(kConnectTimeout);
            break;
        case comlink::TcpTransport::State::Idle:
            code = comlink::kTcpConnectionClosed;
            why = "the attempt was ended";
            break;
    }

    ret = int16_t(code);
    // Cleared on success too, so that the reason for an earlier failure does not linger.
    openFailureText[0] = '\0';
    if (ret < 0) {
        g_hconversation = 0;
        tcpcon = 0;
        noteFailure(comlink::tcpErrorText(ret));
        // The server as the user wrote it, and why it did not answer.
        const QString server =
            code == comlink::kTcpFailedToConnect
                ? QString::fromLocal8Bit(host)
                : QString("%1:%2").arg(QString::fromLocal8Bit(host)).arg(portNum);
        noteWhy(server + ": " + (why.isEmpty() ? QString("no connection") : why) + ".");
        return ret;
    }
    // The handle passed to startConnect is published only once the connection stands.
    g_hconversation = int32_t(lastConversation);
    tcpcon = 1;
    if (traceOn) TraceEvent("OPEN", "ok");
    return ret;
}

void CloseSerialPort() { comlink::serialTransport().close(); }

void CloseTcpConversation() {
    comlink::tcpTransport().abort();
    g_hconversation = 0;
    tcpcon = 0;
}

bool TcpLinkClosed() { return comprotocol == kProtocolTcp && tcpcon == 0; }

void ReceiveTcpAnswer() {
    SocketSource source(comlink::tcpTransport());
    ReceiveAnswerBytes(source);
}

// Resets the globals without touching the transport; while TCP is selected, TcpLinkClosed returns
// true from here on.
void NoteServerHangUp() {
    g_hconversation = 0;
    tcpcon = 0;
    if (traceOn) TraceEvent("DISCONNECT", "the server closed the connection");
}

}  // namespace velmora

// The link over TCP, against a real server on a loopback port.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <QApplication>
#include <QCursor>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "link/errors.h"
#include "link/exchange.h"
#include "link/request.h"
#include "link/tcp_transport.h"
#include "link_fixture.h"
#include "protocol/frame.h"
#include "stalled_listener.h"
#include "support/closed_port.h"
#include "support/scripted_responder.h"
#include "support/wait_until.h"

using namespace velmora;

namespace {

// The descriptor of this process's TCP socket with local port `local` and peer port `peer`
// (the program's end of a loopback conversation), or -1.
int socketConnectedTo(uint16_t local, uint16_t peer) {
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_in a{}, b{};
        socklen_t la = sizeof a, lb = sizeof b;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &la) != 0 || a.sin_family != AF_INET)
            continue;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&b), &lb) != 0) continue;
        if (ntohs(a.sin_port) == local && ntohs(b.sin_port) == peer) return fd;
    }
    return -1;
}

// Bytes that arrived on `fd` and nobody has read yet.
int unreadBytes(int fd) {
    int n = -1;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

class TcpLink : public test::LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        comprotocol = 1;
        std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
        portNum = server.serverPort();
    }
    // Connects the link and takes the server's side of the conversation.
    void connectLink() {
        InitTCP_IP();
        ASSERT_EQ(ret, 0) << szStatus;
        ASSERT_EQ(tcpcon, 1);
        ASSERT_NE(g_hconversation, 0);
        ASSERT_TRUE(test::waitUntil([&] { return server.hasPendingConnections(); }, 2000));
        sensor = server.nextPendingConnection();
        sensor->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }
    // Sends a request as every exchange does and reads it on the sensor's side.
    void sendRequest(uint16_t ord, uint16_t start) {
        order = ord;
        FillTxBuf(ord, start, 0, 0);
        SendRequest(kTcpWriteTimeoutMs);
        ASSERT_TRUE(
            test::waitUntil([&] { return sensor->bytesAvailable() >= frame::kBytes; }, 2000));
        const QByteArray seen = sensor->read(frame::kBytes);
        ASSERT_EQ(std::memcmp(seen.constData(), szWriteBuf, frame::kBytes), 0);
    }
    QByteArray echoOfRequest() const {
        QByteArray a(reinterpret_cast<const char*>(szWriteBuf), frame::kBytes);
        a[1] = char(0xAA);
        return a;
    }
    QTcpServer server;
    QTcpSocket* sensor = nullptr;  // owned by the server
};

TEST_F(TcpLink, AnswerInThreePiecesIsAssembledInOrder) {
    connectLink();
    sendRequest(190, 2);
    const QByteArray echo = echoOfRequest();

    // Each piece goes out only once the link has taken the one before.
    const struct {
        int waitingFor, offset, size;
    } pieces[] = {{36, 0, 10}, {26, 10, 10}, {16, 20, 16}};
    int sent = 0;
    QTimer feeder;
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        if (sent < 3 && bytesToRead == pieces[sent].waitingFor) {
            sensor->write(echo.mid(pieces[sent].offset, pieces[sent].size));
            sensor->flush();
            ++sent;
        }
    });
    feeder.start(5);
    bytesToRead = 0;
    CheckEcho(3);

    EXPECT_EQ(sent, 3);
    EXPECT_EQ(bytesToRead, 0);
    EXPECT_EQ(comecho, 1);
    EXPECT_EQ(std::memcmp(szReadBuf, echo.constData(), frame::kBytes), 0);
    expectStatus("");
}

TEST_F(TcpLink, BytesNoExchangeWaitsForAreDropped) {
    connectLink();
    unsigned char before[kLinkBufSize];
    for (int i = 0; i < kLinkBufSize; ++i) szReadBuf[i] = uint8_t(i * 7);
    std::memcpy(before, szReadBuf, sizeof before);

    bytesToRead = 0;
    sensor->write(QByteArray(5000, char(0xAA)));  // more than a buffer, nothing asked for
    ASSERT_TRUE(test::waitUntil([&] { return sensor->bytesToWrite() == 0; }, 2000));
    const int programSide = socketConnectedTo(sensor->peerPort(), sensor->localPort());
    ASSERT_GE(programSide, 0);
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return unreadBytes(programSide) == 0 && comlink::tcpTransport().bytesAvailable() == 0;
        },
        2000))
        << "the program did not take the bytes off the line";
    EXPECT_EQ(std::memcmp(before, szReadBuf, sizeof before), 0);

    // None of it is taken for the head of the next answer.
    sendRequest(6, 0);
    sensor->write(echoOfRequest());
    CheckEcho(2);
    EXPECT_EQ(comecho, 1);
}

TEST_F(TcpLink, SurplusBehindAnAnswerIsNotTakenForTheNextOne) {
    connectLink();
    sendRequest(190, 1);
    sensor->write(echoOfRequest() + QByteArray(20, char(0x55)));
    CheckEcho(3);
    ASSERT_EQ(comecho, 1);

    sendRequest(190, 3);
    sensor->write(echoOfRequest());
    CheckEcho(3);
    EXPECT_EQ(comecho, 1);
    expectStatus("");
}

// After the server has gone, an exchange says so at once instead of waiting for the time
// limit, and the status tells how to reopen the link.
TEST_F(TcpLink, ServerClosingIsReportedAndLaterRequestsSayTheLinkIsClosed) {
    test::ScriptedResponder popups;
    connectLink();
    sensor->close();
    ASSERT_TRUE(test::waitUntil([&] { return !popups.popups.empty(); }, 2000));

    EXPECT_EQ(popups.count("TCP Client", "Server has closed connection!"), 1);
    EXPECT_EQ(tcpcon, 0);
    EXPECT_EQ(g_hconversation, 0);

    expectStatus("LINK CLOSED: TRY TO CONNECT");
    EXPECT_TRUE(ui::isDimmed(DATAP_RED));  // the last values are no longer current

    order = 6;
    FillTxBuf(6, 0, 0, 0);
    const double start = ui::timer();
    SendRequest(kTcpWriteTimeoutMs);
    CheckEcho(2);
    EXPECT_LT(ui::timer() - start, 2.0);  // not the 3 s of a silent sensor
    EXPECT_EQ(comecho, 0);
    expectStatus("LINK CLOSED: TRY TO CONNECT");
    EXPECT_EQ(popups.popups.size(), 1u);
}

TEST_F(TcpLink, ReconnectingDropsTheOldConversationQuietly) {
    test::ScriptedResponder popups;
    connectLink();
    const int32_t first = g_hconversation;
    QTcpSocket* oldSensor = sensor;
    bool oldClosed = false;
    QObject::connect(oldSensor, &QTcpSocket::disconnected, [&] { oldClosed = true; });

    connectLink();
    EXPECT_NE(g_hconversation, first);
    EXPECT_TRUE(test::waitUntil([&] { return oldClosed; }, 2000));

    // A whole exchange on the new conversation runs the events that followed the old one's
    // end: a hang-up report would be among them.
    sendRequest(6, 0);
    sensor->write(echoOfRequest());
    CheckEcho(2);
    EXPECT_EQ(comecho, 1);
    EXPECT_TRUE(popups.popups.empty()) << "our own disconnect is no server hang-up";
}

TEST_F(TcpLink, FailedConnectionsShowTheirTexts) {
    test::ClosedPort closed;  // refuses every connection while the test runs
    ASSERT_TRUE(closed.ok());
    const int32_t refusedPort = closed.port();

    const struct {
        const char* name;
        int32_t port;
        int code;
    } table[] = {
        {"refused", refusedPort, comlink::kTcpUnableToEstablish},
        {"port text abc", 0, comlink::kTcpUnableToEstablish},
        {"port out of range", 70000, comlink::kTcpInvalidParameter},
    };
    for (const auto& t : table) {
        tcpcon = 1;
        portNum = t.port;
        InitTCP_IP();
        EXPECT_EQ(ret, t.code) << t.name;
        EXPECT_EQ(tcpcon, 0) << t.name;
        EXPECT_STREQ(szStatus, comlink::tcpErrorText(t.code)) << t.name;
        expectStatus(comlink::tcpErrorText(t.code));
    }
}

// A failed connection keeps its status text and says below it, in words, what the system
// reported: a port nobody listens on, a name no name service knows.
TEST_F(TcpLink, FailedConnectionSaysWhyUnderItsStatus) {
    test::ClosedPort closed;
    ASSERT_TRUE(closed.ok());
    const std::string refused = "127.0.0.1:" + std::to_string(closed.port());

    const struct {
        const char* host;
        int32_t port;
        const char* status;
        std::string why;
    } table[] = {
        {"127.0.0.1", closed.port(), "UnableToEstablishConnection",
         refused + ": connection refused: nothing listens on that port."},
        // A name in .invalid never resolves, by the rules of the name service.
        {"nohost.invalid", 52111, "FailedToConnect",
         "nohost.invalid: host not found: the name service knows no such name."},
    };
    for (const auto& t : table) {
        std::snprintf(ipBuf, sizeof ipBuf, "%s", t.host);
        portNum = t.port;
        InitTCP_IP();
        EXPECT_EQ(tcpcon, 0) << t.host;
        expectStatus(t.status);
        EXPECT_EQ(ui::text(INTERFACEP_CAUSE).toStdString(), t.why) << t.host;
        EXPECT_TRUE(ui::isVisible(INTERFACEP_CAUSE)) << t.host;
    }
    // A connection that works takes the line away again.
    std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
    portNum = server.serverPort();
    connectLink();
    EXPECT_FALSE(ui::isVisible(INTERFACEP_CAUSE));
}

TEST_F(TcpLink, ConnectionThatNeverCompletesTimesOutWithTheWindowAlive) {
    test::StalledListener stalled;
    if (!stalled.ok()) GTEST_SKIP() << "this system answers every connection attempt";
    portNum = stalled.port();

    int ticks = 0;
    bool waitCursor = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        const QCursor* c = QApplication::overrideCursor();
        waitCursor = waitCursor || (c && c->shape() == Qt::WaitCursor);
    });
    tick.start(100);
    InitTCP_IP();

    EXPECT_EQ(ret, comlink::kTcpTimeOut);
    expectStatus("TimeOutError ");
    EXPECT_EQ(tcpcon, 0);
    EXPECT_GT(ticks, 20) << "events were not processed while connecting";
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace

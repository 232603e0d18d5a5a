// ---- TCP transport on QTcpSocket ---------------------------------------------------------
#include "link/tcp_transport.h"

#include <QTcpSocket>

#include "link/errors.h"
#include "link/serial_transport.h"

namespace comlink {

// Runs one client connection on a QTcpSocket as a small state machine. startConnect drops whatever
// went before and does not wait; the socket's signals move Connecting to Connected or Failed, and
// while Connected they pass data arrivals and the server's hang-up to the callback. state_ and
// generation_ decide which signals still count, so abort changes both before it touches the
// socket. The table near the end turns socket errors into codes and words.
void TcpTransport::ensureSocket() {
    // One socket serves all connections, so its handlers are connected just once.
    if (socket_) return;
    socket_ = new QTcpSocket();
    // Never buffer more than one link buffer: a peer that floods us is read, and dropped,
    // in pieces of that size.
    socket_->setReadBufferSize(kQueueSize);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(socket_, &QTcpSocket::connected, [this] {
        if (state_ == State::Connecting) state_ = State::Connected;
    });
    QObject::connect(socket_, &QAbstractSocket::errorOccurred,
                     [this](QAbstractSocket::SocketError e) {
                         // Only a failed attempt is recorded here. When an established connection
                         // is closed by the server, the disconnected handler reports it.
                         if (state_ != State::Connecting) return;
                         const char* words = reasonOfSocketError(e);
                         fail(codeOfSocketError(e),
                              words[0] ? QString::fromLatin1(words) : socket_->errorString());
                     });
    QObject::connect(socket_, &QTcpSocket::readyRead, [this] {
        if (state_ == State::Connected && callback_)
            callback_(handle_, kTcpEventDataReady, 0, nullptr);
    });
    QObject::connect(socket_, &QTcpSocket::disconnected, [this] {
        // After abort the state is already Idle, so a disconnect the program asked for stops here
        // and is not reported.
        if (state_ != State::Connected) return;
        state_ = State::Idle;
        // The server hung up. Tell the program from the event loop rather than from deep
        // inside the socket, since the callback may open a dialog.
        const unsigned gen = generation_;
        // The queued call remembers the generation it was made in. If abort or startConnect runs
        // before it is delivered, say generation 4 has become 5, the old hang-up is dropped
        // instead of being taken for one of the new connection.
        QMetaObject::invokeMethod(
            socket_,
            [this, gen] {
                if (gen == generation_ && callback_)
                    callback_(handle_, kTcpEventDisconnect, 0, nullptr);
            },
            Qt::QueuedConnection);
    });
}

void TcpTransport::fail(int code, const QString& reason) {
    state_ = State::Failed;
    code_ = code;
    reason_ = reason;
}

void TcpTransport::startConnect(const char* host, int32_t port, TcpCallback callback,
                                unsigned handle) {
    // Comes first so that the old connection is silenced before the new callback and handle
    // replace the ones its events would use.
    abort();
    callback_ = callback;
    handle_ = handle;
    code_ = 0;
    reason_.clear();
    // Checked before the cast to quint16 below, which would wrap 65536 to 0 and -1 to 65535. The
    // failure shows in state() like any other, so callers need no separate path for it.
    if (port < 0 || port > 65535) {
        fail(kTcpInvalidParameter, QString("port %1 is outside 0 to 65535").arg(port));
        return;
    }
    state_ = State::Connecting;
    socket_->connectToHost(QString::fromLocal8Bit(host), quint16(port));
}

void TcpTransport::abort() {
    ensureSocket();
    ++generation_;
    state_ = State::Idle;  // first, so the socket's own signals find nothing to report
    socket_->abort();
}

int TcpTransport::write(const unsigned char* data, int n, int timeoutMs) {
    if (state_ != State::Connected) return kTcpNoConnection;
    // The socket buffers what it is given, so this only queues the bytes. flush sends what the
    // system takes at once, and the wait below is entered only if some are left.
    if (socket_->write(reinterpret_cast<const char*>(data), n) != n) return kTcpWriteFailed;
    socket_->flush();
    if (socket_->bytesToWrite() > 0 && !socket_->waitForBytesWritten(timeoutMs)) return kTcpTimeOut;
    return n;
}

int TcpTransport::read(unsigned char* dest, int max) {
    if (!socket_ || max <= 0) return 0;
    const qint64 got = socket_->read(reinterpret_cast<char*>(dest), max);
    // The socket returns -1 on an error; callers see 0, the same as when nothing has arrived.
    return got > 0 ? int(got) : 0;
}

int64_t TcpTransport::bytesAvailable() const { return socket_ ? socket_->bytesAvailable() : 0; }

TcpTransport& tcpTransport() {
    static TcpTransport transport;
    return transport;
}

namespace {

// What each socket error means: its code and, where the socket's own description is no help
// to an operator, our words for it.
struct SocketErrorMeaning {
    QAbstractSocket::SocketError error;
    int code;
    const char* words;
};

// Searched from top to bottom by error. An empty text makes the error handler fall back on the
// socket's errorString().
constexpr SocketErrorMeaning kSocketErrors[] = {
    {QAbstractSocket::ConnectionRefusedError, kTcpUnableToEstablish,
     "connection refused: nothing listens on that port"},
    {QAbstractSocket::HostNotFoundError, kTcpFailedToConnect,
     "host not found: the name service knows no such name"},
    {QAbstractSocket::SocketTimeoutError, kTcpTimeOut, "no answer within the time"},
    {QAbstractSocket::RemoteHostClosedError, kTcpConnectionClosed,
     "the server closed the connection at once"},
    {QAbstractSocket::NetworkError, kTcpNetworkNotReady, ""},
    {QAbstractSocket::SocketResourceError, kTcpTooManyConversations, ""},
    {QAbstractSocket::UnsupportedSocketOperationError, kTcpInvalidParameter, ""},
    {QAbstractSocket::SocketAccessError, kTcpGeneralIo, ""},
    {QAbstractSocket::TemporaryError, kTcpGeneralIo, ""},
    {QAbstractSocket::ProxyConnectionRefusedError, kTcpFailedToConnect, ""},
    {QAbstractSocket::ProxyConnectionClosedError, kTcpFailedToConnect, ""},
    {QAbstractSocket::ProxyConnectionTimeoutError, kTcpFailedToConnect, ""},
    {QAbstractSocket::ProxyNotFoundError, kTcpFailedToConnect, ""},
    {QAbstractSocket::ProxyProtocolError, kTcpFailedToConnect, ""},
    {QAbstractSocket::ProxyAuthenticationRequiredError, kTcpFailedToConnect, ""},
};

const SocketErrorMeaning* meaningOf(QAbstractSocket::SocketError error) {
    for (const SocketErrorMeaning& m : kSocketErrors)
        if (m.error == error) return &m;
    return nullptr;
}

}  // namespace

int codeOfSocketError(QAbstractSocket::SocketError error) {
    const SocketErrorMeaning* m = meaningOf(error);
    // Errors without a table row still get a code, kTcpOther, and reasonOfSocketError gives them
    // the empty text.
    return m ? m->code : kTcpOther;
}

const char* reasonOfSocketError(QAbstractSocket::SocketError error) {
    const SocketErrorMeaning* m = meaningOf(error);
    return m ? m->words : "";
}

}  // namespace comlink

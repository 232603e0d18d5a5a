// ---- TCP transport on QTcpSocket ---------------------------------------------------------
#include "link/tcp_transport.h"

#include <QTcpSocket>

#include "link/errors.h"
#include "link/serial_transport.h"

namespace comlink {

void TcpTransport::ensureSocket() {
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
                         if (state_ == State::Connecting) fail(codeOfSocketError(e));
                     });
    QObject::connect(socket_, &QTcpSocket::readyRead, [this] {
        if (state_ == State::Connected && callback_)
            callback_(handle_, kTcpEventDataReady, 0, nullptr);
    });
    QObject::connect(socket_, &QTcpSocket::disconnected, [this] {
        if (state_ != State::Connected) return;
        state_ = State::Idle;
        // The server hung up. Tell the program from the event loop rather than from deep
        // inside the socket, since the callback may open a dialog.
        const unsigned gen = generation_;
        QMetaObject::invokeMethod(
            socket_,
            [this, gen] {
                if (gen == generation_ && callback_)
                    callback_(handle_, kTcpEventDisconnect, 0, nullptr);
            },
            Qt::QueuedConnection);
    });
}

void TcpTransport::fail(int code) {
    state_ = State::Failed;
    code_ = code;
}

void TcpTransport::startConnect(const char* host, int32_t port, TcpCallback callback,
                                unsigned handle) {
    abort();
    callback_ = callback;
    handle_ = handle;
    code_ = 0;
    if (port < 0 || port > 65535) {
        fail(kTcpInvalidParameter);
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
    if (socket_->write(reinterpret_cast<const char*>(data), n) != n) return kTcpWriteFailed;
    socket_->flush();
    if (socket_->bytesToWrite() > 0 && !socket_->waitForBytesWritten(timeoutMs)) return kTcpTimeOut;
    return n;
}

int TcpTransport::read(unsigned char* dest, int max) {
    if (!socket_ || max <= 0) return 0;
    const qint64 got = socket_->read(reinterpret_cast<char*>(dest), max);
    return got > 0 ? int(got) : 0;
}

int64_t TcpTransport::bytesAvailable() const { return socket_ ? socket_->bytesAvailable() : 0; }

TcpTransport& tcpTransport() {
    static TcpTransport transport;
    return transport;
}

int codeOfSocketError(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return kTcpUnableToEstablish;
        case QAbstractSocket::HostNotFoundError:
            return kTcpFailedToConnect;
        case QAbstractSocket::SocketTimeoutError:
            return kTcpTimeOut;
        case QAbstractSocket::RemoteHostClosedError:
            return kTcpConnectionClosed;
        case QAbstractSocket::NetworkError:
            return kTcpNetworkNotReady;
        case QAbstractSocket::SocketResourceError:
            return kTcpTooManyConversations;
        case QAbstractSocket::UnsupportedSocketOperationError:
            return kTcpInvalidParameter;
        case QAbstractSocket::SocketAccessError:
        case QAbstractSocket::TemporaryError:
            return kTcpGeneralIo;
        case QAbstractSocket::ProxyConnectionRefusedError:
        case QAbstractSocket::ProxyConnectionClosedError:
        case QAbstractSocket::ProxyConnectionTimeoutError:
        case QAbstractSocket::ProxyNotFoundError:
        case QAbstractSocket::ProxyProtocolError:
        case QAbstractSocket::ProxyAuthenticationRequiredError:
            return kTcpFailedToConnect;
        default:
            return kTcpOther;
    }
}

}  // namespace comlink

#include "io/tcp_link.h"

namespace vsim {

TcpLink::TcpLink(Sensor& sensor, FaultPlan& faults, int idleGapMs, QObject* parent)
    : Link(sensor, faults, idleGapMs, parent) {
    connect(&server_, &QTcpServer::newConnection, this, &TcpLink::accept);
}

TcpLink::~TcpLink() {
    server_.close();
    if (QTcpSocket* s = client_) {
        s->disconnect(this);
        s->abort();
        delete s;
    }
}

bool TcpLink::listen(const QHostAddress& address, quint16 port, QString& err) {
    if (server_.listen(address, port)) return true;
    err = server_.errorString();
    return false;
}

void TcpLink::accept() {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        // One program at a time, and the newest wins: a program that reconnects has given up
        // its old connection, even when its close has not arrived here yet.
        if (QTcpSocket* old = client_) {
            peerGone();
            old->disconnect(this);
            old->abort();
            old->deleteLater();
        }
        client_ = s;
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        session().reset();
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            char buf[4096];
            for (qint64 n; (n = s->read(buf, sizeof buf)) > 0;) received(buf, n);
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            if (client_ == s) peerGone();
            s->deleteLater();
        });
        emit peerArrived();
    }
}

void TcpLink::peerGone() {
    client_ = nullptr;
    dropQueue();
    session().reset();
}

void TcpLink::hangUp() {
    QTcpSocket* s = client_;
    if (!s) return;
    peerGone();
    s->disconnectFromHost();  // sends what is already written, then closes; the
                              // disconnected signal deletes the socket
}

void TcpLink::writeOut(const uint8_t* data, size_t n) {
    if (client_) client_->write(reinterpret_cast<const char*>(data), qint64(n));
}

}  // namespace vsim

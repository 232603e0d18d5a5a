// The sensor's TCP server: listens on a loopback address and serves one program at a
// time; a second connection while one is open is closed at once.
#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "io/link.h"

namespace vsim {

class TcpLink : public Link {
    Q_OBJECT
public:
    TcpLink(Sensor& sensor, FaultPlan& faults, int idleGapMs, QObject* parent = nullptr);
    ~TcpLink() override;

    // Port 0 picks a free port. False with `err` set when the address cannot be bound.
    bool listen(const QHostAddress& address, quint16 port, QString& err);
    quint16 port() const { return server_.serverPort(); }

    bool hasPeer() const override { return client_ != nullptr; }
    void hangUp() override;

signals:
    void peerArrived();

protected:
    void writeOut(const uint8_t* data, size_t n) override;

private:
    void accept();
    void peerGone();

    QTcpServer server_;
    QPointer<QTcpSocket> client_;
};

}  // namespace vsim

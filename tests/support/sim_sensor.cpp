/*
 * Connects the simulated sensor to a TCP socket or a pseudo-terminal. On both links incoming bytes
 * go first to the request log and then to received(), while writeOut() carries bytes back to the
 * program. The log does its own splitting into 36-byte requests, so it records them independently
 * of how the link handles them.
 */
#include "support/sim_sensor.h"

namespace test {

uint16_t wordOf(const Request& r, int word) {
    // Words are big-endian: word 1 is bytes 2 and 3, so 0x01 0x02 gives 258.
    return uint16_t((r[2 * word] << 8) | r[2 * word + 1]);
}

void RequestLog::add(const char* data, qint64 n) {
    for (qint64 i = 0; i < n; ++i) {
        partial_[have_++] = uint8_t(data[i]);
        if (have_ == 36) {
            requests_.push_back(partial_);
            // Reset before the callback runs, so the log is already ready for the next request by
            // then.
            have_ = 0;
            if (onRequest) onRequest(requests_.back());
        }
    }
}

std::vector<int> RequestLog::orders() const {
    std::vector<int> v;
    for (const Request& r : requests_) v.push_back(wordOf(r, 1));
    return v;
}

SimTcpLink::SimTcpLink(vsim::Sensor& sensor, vsim::FaultPlan& faults) : Link(sensor, faults, 0) {
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            // Only one client is served: the older connection is dropped and the session reset, so
            // nothing half-received from it runs into the new one.
            if (client_) client_->abort();
            client_ = s;
            session().reset();
            QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
                char buf[4096];
                for (qint64 n; (n = s->read(buf, sizeof buf)) > 0;) {
                    log.add(buf, n);
                    received(buf, n);
                }
            });
        }
    });
    // Port 0 lets the system pick a free port, which port() then reports.
    server_.listen(QHostAddress::LocalHost, 0);
}

SimTcpLink::~SimTcpLink() {
    server_.close();
    if (client_) client_->abort();
}

void SimTcpLink::hangUp() {
    if (client_) client_->disconnectFromHost();
}

void SimTcpLink::writeOut(const uint8_t* data, size_t n) {
    if (!client_) return;
    // On the wire at once, as a sensor's bytes are: left in the socket's buffer they would
    // wait for this process's next turn of the event loop.
    client_->write(reinterpret_cast<const char*>(data), qint64(n));
    client_->flush();
}

SimPtyLink::SimPtyLink(vsim::Sensor& sensor, vsim::FaultPlan& faults) : Link(sensor, faults, 0) {
    if (!peer_.ok()) return;
    // Starts from the sensor's own rate index; switchBaud() updates it afterwards.
    lineBaud_ = sensor.baudIndex();
    peer_.readAsItArrives([this](const char* data, size_t n) {
        log.add(data, qint64(n));
        received(data, qint64(n));
    });
}

void SimPtyLink::writeOut(const uint8_t* data, size_t n) { peer_.send(data, n); }

}  // namespace test

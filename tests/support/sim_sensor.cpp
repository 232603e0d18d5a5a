#include "support/sim_sensor.h"

#include <unistd.h>

#include <cerrno>

namespace xtest {

uint16_t wordOf(const Request& r, int word) {
    return uint16_t((r[2 * word] << 8) | r[2 * word + 1]);
}

void RequestLog::add(const char* data, qint64 n) {
    for (qint64 i = 0; i < n; ++i) {
        partial_[have_++] = uint8_t(data[i]);
        if (have_ == 36) {
            requests_.push_back(partial_);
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

TcpPeer::TcpPeer(vsim::Sensor& sensor, vsim::FaultPlan& faults) : Link(sensor, faults, 0) {
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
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
    server_.listen(QHostAddress::LocalHost, 0);
}

TcpPeer::~TcpPeer() {
    server_.close();
    if (client_) client_->abort();
}

void TcpPeer::hangUp() {
    if (client_) client_->disconnectFromHost();
}

void TcpPeer::writeOut(const uint8_t* data, size_t n) {
    if (client_) client_->write(reinterpret_cast<const char*>(data), qint64(n));
}

PtyPeer::PtyPeer(vsim::Sensor& sensor, vsim::FaultPlan& faults) : Link(sensor, faults, 0) {
    if (!pair_.ok()) return;
    lineBaud_ = sensor.baudIndex();
    note_ = std::make_unique<QSocketNotifier>(pair_.masterFd(), QSocketNotifier::Read);
    QObject::connect(note_.get(), &QSocketNotifier::activated, this, [this] { readable(); });
}

PtyPeer::~PtyPeer() { note_.reset(); }

void PtyPeer::readable() {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(pair_.masterFd(), buf, sizeof buf);
        if (n > 0) {
            log.add(buf, n);
            received(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

void PtyPeer::writeOut(const uint8_t* data, size_t n) { pair_.send(data, n); }

}  // namespace xtest

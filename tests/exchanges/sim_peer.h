// The simulated sensor as the far end of a real link, in this process: the simulator's
// sensor, session and fault plan behind a loopback TCP server or the master side of a
// pseudo-terminal. Every request the program sends is recorded as it arrives.
//
// Kept apart from the program's link headers: its global `poll` and the C library's poll()
// cannot share a translation unit.
#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QSocketNotifier>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/faults.h"
#include "core/sensor.h"
#include "io/link.h"

namespace xtest {

using Request = std::array<uint8_t, 36>;

uint16_t wordOf(const Request& r, int word);

// Records the program's bytes and splits them into 36-byte requests.
class RequestLog {
public:
    void add(const char* data, qint64 n);
    const std::vector<Request>& requests() const { return requests_; }
    std::vector<int> orders() const;  // word 1 of each request
    void clear() { requests_.clear(), have_ = 0; }
    std::function<void(const Request&)> onRequest;  // called as each request completes

private:
    std::vector<Request> requests_;
    Request partial_{};
    int have_ = 0;
};

class TcpPeer : public vsim::Link {
public:
    TcpPeer(vsim::Sensor& sensor, vsim::FaultPlan& faults);
    ~TcpPeer() override;
    int port() const { return server_.serverPort(); }
    bool hasPeer() const override { return client_ != nullptr; }
    void hangUp() override;
    RequestLog log;

protected:
    void writeOut(const uint8_t* data, size_t n) override;

private:
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
};

class PtyPeer : public vsim::Link {
public:
    PtyPeer(vsim::Sensor& sensor, vsim::FaultPlan& faults);
    ~PtyPeer() override;
    const char* device() const { return device_; }
    bool hasPeer() const override { return master_ >= 0; }
    void hangUp() override {}
    int lineBaud() const { return lineBaud_; }  // the sensor's rate index after switches
    RequestLog log;

protected:
    void writeOut(const uint8_t* data, size_t n) override;
    void switchBaud(int index) override { lineBaud_ = index; }

private:
    void readable();
    int master_ = -1;
    int slave_ = -1;
    char device_[128] = {};
    int lineBaud_ = 1;
    std::unique_ptr<QSocketNotifier> note_;
};

// One simulated sensor with its fault plan, reachable over TCP or a pseudo-terminal.
struct SimSensor {
    vsim::Sensor sensor;
    vsim::FaultPlan faults;
    std::unique_ptr<TcpPeer> tcp;
    std::unique_ptr<PtyPeer> pty;
    SimSensor() : tcp(new TcpPeer(sensor, faults)), pty(new PtyPeer(sensor, faults)) {}
    // Adds a fault rule in the simulator's grammar ("drop 3 every 2"); false when refused.
    bool fault(const std::string& rule) {
        std::string err;
        return faults.add(rule, err);
    }
};

}  // namespace xtest

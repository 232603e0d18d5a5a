// The simulated sensor as the far end of a real link, in the test's own process: the
// simulator's sensor, session and fault plan behind a loopback TCP server and behind the
// master side of a pseudo-terminal. Every request the program sends is recorded as it
// arrives.
#pragma once

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/faults.h"
#include "core/sensor.h"
#include "io/link.h"
#include "support/pty_peer.h"

namespace test {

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

// The sensor behind a loopback TCP server; a new connection replaces the one before.
class SimTcpLink : public vsim::Link {
public:
    SimTcpLink(vsim::Sensor& sensor, vsim::FaultPlan& faults);
    ~SimTcpLink() override;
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

// The sensor behind the master side of a pseudo-terminal; the program opens device().
class SimPtyLink : public vsim::Link {
public:
    SimPtyLink(vsim::Sensor& sensor, vsim::FaultPlan& faults);
    const char* device() const { return peer_.device(); }
    bool hasPeer() const override { return peer_.ok(); }
    void hangUp() override {}
    int lineBaud() const { return lineBaud_; }  // the sensor's rate index after switches
    RequestLog log;

protected:
    void writeOut(const uint8_t* data, size_t n) override;
    void switchBaud(int index) override { lineBaud_ = index; }

private:
    PtyPeer peer_;
    int lineBaud_ = 1;
};

// One simulated sensor with its fault plan, reachable over TCP or a pseudo-terminal.
struct SimSensor {
    vsim::Sensor sensor;
    vsim::FaultPlan faults;
    std::unique_ptr<SimTcpLink> tcp;
    std::unique_ptr<SimPtyLink> pty;
    SimSensor() : tcp(new SimTcpLink(sensor, faults)), pty(new SimPtyLink(sensor, faults)) {}
    // Adds a fault rule in the simulator's grammar ("drop 3 every 2"); false when refused.
    bool fault(const std::string& rule) {
        std::string err;
        return faults.add(rule, err);
    }
};

}  // namespace test

// The MQTT broker mosquitto as a child of a test or a benchmark, on a loopback port the test
// holds, with a configuration file the test writes into its own folder. Like the simulator
// it ends with the test process, whatever ends that, and its exit status is checked.
//
// Plain POSIX, no Qt.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "support/closed_port.h"

namespace test {

class BrokerProcess {
public:
    // Picks a free loopback port and holds it until the broker takes it. `config` holds the
    // lines after "listener PORT 127.0.0.1" (allow_anonymous, password_file, certificates,
    // persistence ...), written to DIR/mosquitto.conf; "persistence_location DIR/" is
    // added, so a broker with "persistence true" keeps its file in the test's folder.
    BrokerProcess(std::string dir, std::string config);
    // Stops it when stop() has not; anything but a clean end is a failure of the test.
    ~BrokerProcess();
    BrokerProcess(const BrokerProcess&) = delete;
    BrokerProcess& operator=(const BrokerProcess&) = delete;

    // Starts mosquitto and waits at most `ms` until it says it runs. False, with its log in
    // log(), when it ended or said nothing in time.
    bool start(int ms = 10000);
    // Ends it with SIGTERM (a clean end: a persistent broker writes its file) and waits at
    // most `ms`, then holds the port again, so that nothing takes it before start(). Empty
    // when it exited with status 0, else how it ended.
    std::string stop(int ms = 10000);

    int port() const { return port_; }
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // What the broker said on stderr so far.
    std::string log();

private:
    void drain(int fd);

    std::string dir_, config_;
    int port_ = 0;
    std::unique_ptr<ClosedPort> hold_;
    pid_t pid_ = -1;
    std::thread reader_;
    std::mutex m_;
    std::condition_variable said_;
    std::string log_;
    bool outputClosed_ = false;
    std::string problem_;  // of the last stop
};

}  // namespace test

// The simulator as a separate process, and the two ends a program would use: a loopback
// TCP socket and the slave side of the simulator's pseudo-terminal.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace vsim::test {

// Starts velmora-sim with the given arguments plus --print-port --stdin and reads its
// start-up lines. The destructor stops it.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool running() const { return pid_ > 0; }
    int tcpPort() const { return port_; }
    const std::string& ptyPath() const { return pty_; }

    // Sends one control command and returns its final "ok ..." or "error ..." line.
    // Announcements of a new pseudo-terminal seen meanwhile update ptyPath().
    std::string control(const std::string& line);

    // Waits up to `ms` for the announcement of a new pseudo-terminal.
    bool waitForNewPty(int ms);

private:
    std::string readLine(int ms);

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffered_;
    int port_ = -1;
    std::string pty_;
};

// A file descriptor with the reads the tests need. Works for sockets and terminals alike.
class Peer {
public:
    static Peer tcp(int port);
    static Peer serial(const std::string& device);
    Peer() = default;
    Peer(Peer&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Peer& operator=(Peer&& o) noexcept;
    ~Peer();

    bool valid() const { return fd_ >= 0; }
    void send(const std::vector<uint8_t>& bytes);
    // Everything that arrives within `ms`.
    std::vector<uint8_t> readFor(int ms);
    // Exactly `n` bytes, or fewer when `ms` passes first.
    std::vector<uint8_t> readExactly(size_t n, int ms);
    // True when the other side closed or hung up within `ms`.
    bool hungUp(int ms);

private:
    explicit Peer(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace vsim::test

// A loopback TCP port where nobody listens, for as long as the object lives: a socket bound
// to it and never listening holds it, so a connection attempt is refused and no other
// program (another test running beside this one) can take the port meanwhile.
//
// Plain POSIX, no Qt.
#pragma once

namespace test {

class ClosedPort {
public:
    // A free port picked by the system.
    ClosedPort();
    // `port` itself, which a program has just given up (its listener closed).
    explicit ClosedPort(int port);
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    bool ok() const { return port_ > 0; }  // false when the port could not be bound
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace test

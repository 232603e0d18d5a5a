// A pseudo-terminal pair standing in for a serial line: the code under test opens the
// slave device by its name, the test talks on the master side.
//
// Plain POSIX, no Qt: the simulator's own tests and the benchmarks use it too.
#pragma once

#include <termios.h>

#include <string>

#include "support/fd_peer.h"

namespace test {

class PtyPair {
public:
    // Opens the pair, the slave in raw mode (no echo, no line editing, 8 bits) and the
    // master non-blocking. ok() tells whether it worked.
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_.valid(); }
    const std::string& device() const { return device_; }  // the slave, e.g. /dev/pts/7
    int masterFd() const { return master_.fd(); }
    // The master side, with the sends and deadline reads of any peer.
    FdPeer& master() { return master_; }

    // The rate the slave side is set to (the master reports the slave's settings); B0 when
    // it cannot be read.
    speed_t lineSpeed() const;

    // Shorthands for the master side.
    bool send(const void* data, size_t n, int ms = 5000) { return master_.send(data, n, ms); }
    size_t readInto(void* dest, size_t n, int ms) { return master_.readInto(dest, n, ms); }

private:
    FdPeer master_;
    int slave_ = -1;  // kept open, so the master never sees a hang-up between two openings
    std::string device_;
};

}  // namespace test

// One end of a byte stream the tests hold themselves: a loopback TCP client, a serial
// device, the master side of a pseudo-terminal or an accepted socket. Every read takes a
// deadline, so a test that expects bytes waits for them and no longer.
//
// Plain POSIX, no Qt: the simulator's own tests and the benchmarks use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

using Bytes = std::vector<uint8_t>;

class FdPeer {
public:
    // A loopback TCP connection to `port` (no Nagle delay); invalid when refused.
    static FdPeer tcp(int port);
    // A serial device opened read-write in raw mode; invalid when it cannot be opened.
    static FdPeer serial(const std::string& device);
    // Takes over an open descriptor; the peer closes it.
    static FdPeer adopt(int fd);

    FdPeer() = default;
    FdPeer(FdPeer&& o) noexcept : fd_(o.fd_), closed_(o.closed_) { o.fd_ = -1; }
    FdPeer& operator=(FdPeer&& o) noexcept;
    ~FdPeer();
    FdPeer(const FdPeer&) = delete;
    FdPeer& operator=(const FdPeer&) = delete;

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // True once a read saw the end of the stream or an error: nothing more will come.
    bool closed() const { return closed_; }

    // Writes everything, waiting for room when the other side is slow to read; false when
    // the stream fails or `ms` passes first. Never raises SIGPIPE.
    bool send(const void* data, size_t n, int ms = 5000);
    bool send(const Bytes& bytes, int ms = 5000) { return send(bytes.data(), bytes.size(), ms); }

    // Reads exactly `n` bytes into `dest`, or fewer when `ms` passes or the stream ends
    // first; returns how many arrived.
    size_t readInto(void* dest, size_t n, int ms);
    // Exactly `n` bytes, or fewer when `ms` passes or the stream ends first.
    Bytes readExactly(size_t n, int ms);

    // True when the other side closes or hangs up within `ms`. Bytes that arrive meanwhile
    // are read and dropped.
    bool hungUp(int ms);

private:
    explicit FdPeer(int fd) : fd_(fd) {}
    int fd_ = -1;
    bool closed_ = false;
};

}  // namespace test

// The C library's poll() is called here, in a translation unit of its own: the program
// has a global of that name in namespace velmora, and a file that opens that namespace
// must not see both.
#include "support/fd_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "support/deadline.h"

namespace test {

namespace {

// Waits until `fd` reports one of `events`, a hang-up or an error, or `end` passes.
// Returns the events seen, 0 at the deadline.
short waitFor(int fd, short events, Clock::time_point end) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, msLeft(end));
        if (r > 0) return p.revents;
        if (r == 0 || errno != EINTR) return 0;
    }
}

}  // namespace

FdPeer FdPeer::tcp(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return FdPeer();
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return FdPeer();
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return FdPeer(fd);
}

FdPeer FdPeer::serial(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return FdPeer();
    termios t;
    if (::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    return FdPeer(fd);
}

FdPeer FdPeer::adopt(int fd) { return FdPeer(fd); }

FdPeer& FdPeer::operator=(FdPeer&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.fd_;
        closed_ = o.closed_;
        o.fd_ = -1;
    }
    return *this;
}

FdPeer::~FdPeer() {
    if (fd_ >= 0) ::close(fd_);
}

bool FdPeer::send(const void* data, size_t n, int ms) {
    if (fd_ < 0) return false;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    const auto* p = static_cast<const uint8_t*>(data);
    bool socket = true;
    while (n > 0) {
        // A socket whose other end is gone must fail the write, not end the test run.
        ssize_t w = socket ? ::send(fd_, p, n, MSG_NOSIGNAL) : ::write(fd_, p, n);
        if (w < 0 && errno == ENOTSOCK) {
            socket = false;
            continue;
        }
        if (w > 0) {
            p += w;
            n -= size_t(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!(waitFor(fd_, POLLOUT, end) & POLLOUT)) return false;
        } else {
            return false;
        }
    }
    return true;
}

size_t FdPeer::readInto(void* dest, size_t n, int ms) {
    if (fd_ < 0) return 0;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    auto* p = static_cast<uint8_t*>(dest);
    size_t got = 0;
    while (got < n && !closed_) {
        if (!waitFor(fd_, POLLIN, end)) break;  // the deadline
        const ssize_t r = ::read(fd_, p + got, n - got);
        if (r > 0)
            got += size_t(r);
        else if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            closed_ = true;  // end of stream, or a hung-up terminal (EIO)
    }
    return got;
}

Bytes FdPeer::readExactly(size_t n, int ms) {
    Bytes got(n);
    got.resize(readInto(got.data(), n, ms));
    return got;
}

bool FdPeer::hungUp(int ms) {
    if (fd_ < 0) return false;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!closed_) {
        const short ev = waitFor(fd_, POLLIN, end);
        if (ev == 0) return false;
        if (ev & (POLLHUP | POLLERR)) return true;
        uint8_t drop[512];
        const ssize_t r = ::read(fd_, drop, sizeof drop);
        if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            closed_ = true;
    }
    return true;
}

}  // namespace test

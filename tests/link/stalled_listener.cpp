#include "stalled_listener.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    return a;
}

// Starts a connection attempt; true when it completes within `ms`. Not poll(): the link
// has a global of that name.
bool connects(int fd, int port, int ms) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const sockaddr_in a = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return true;
    pollfd p{fd, POLLOUT, 0};
    const timespec t{ms / 1000, long(ms % 1000) * 1000000L};
    return ::ppoll(&p, 1, &t, nullptr) > 0;
}

}  // namespace

StalledListener::StalledListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
        ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return;
    port_ = ntohs(a.sin_port);
    // Fill the backlog until an attempt hangs; that one proves the port is stalled.
    while (fillerCount_ < 8) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        fillers_[fillerCount_++] = fd;
        if (!connects(fd, port_, 300)) {
            ok_ = true;
            return;
        }
    }
}

StalledListener::~StalledListener() {
    for (int i = 0; i < fillerCount_; ++i) ::close(fillers_[i]);
    if (listener_ >= 0) ::close(listener_);
}

}  // namespace test

/*
 * Plays the remote side of a serial line through the master of a pseudo-terminal. A test either
 * drives it by hand with send and receive, which block without running the event loop, or installs
 * an answerer that a socket notifier calls once a whole request has been collected. Both ways read
 * the same descriptor, so bytes taken by one are lost to the other.
 */
#include "pty_peer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace test {

namespace {
// Waits for fd to become ready. Not poll(): the link has a global of that name, and in
// our executables the name would bind to it.
bool fdReady(int fd, short events, int ms) {
    // Splits the milliseconds for ppoll: 2000 gives 2 s and 0 ns, 100 gives 0 s and 100000000 ns.
    // A time-out and an error both come back as false.
    pollfd p{fd, events, 0};
    const timespec t{ms / 1000, long(ms % 1000) * 1000000L};
    return ::ppoll(&p, 1, &t, nullptr) > 0;
}
}  // namespace

PtyPeer::PtyPeer() {
    if (::openpty(&master_, &slave_, name_, nullptr, nullptr) != 0) {
        // With -1 in both, ok() reports false and the destructor closes nothing.
        master_ = slave_ = -1;
        return;
    }
    termios t;
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPeer::~PtyPeer() {
    // The notifier must go before the descriptor it watches is closed.
    notifier_.reset();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
}

void PtyPeer::send(const unsigned char* data, int n) {
    while (n > 0) {
        const ssize_t w = ::write(master_, data, size_t(n));
        if (w > 0) {
            data += w;
            n -= int(w);
        } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            fdReady(master_, POLLOUT, 100);
        }
    }
}

bool PtyPeer::receive(unsigned char* dest, int n) {
    int got = 0;
    while (got < n) {
        if (!fdReady(master_, POLLIN, 2000)) return false;
        const ssize_t r = ::read(master_, dest + got, size_t(n - got));
        if (r > 0) got += int(r);
        else if (r < 0 && errno != EAGAIN && errno != EINTR) return false;
    }
    return true;
}

speed_t PtyPeer::lineSpeed() const {
    termios t;
    if (::tcgetattr(master_, &t) != 0) return B0;  // the master reports the slave's settings
    return ::cfgetospeed(&t);
}

void PtyPeer::answerRequests(Answerer answerer) {
    answerer_ = std::move(answerer);
    pendingBytes_ = 0;
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        // A request may arrive in pieces: after 20 bytes the next read asks for 16, so it never
        // runs into the following request.
        const ssize_t r =
            ::read(master_, pending_ + pendingBytes_, size_t(36 - pendingBytes_));
        if (r <= 0) return;
        pendingBytes_ += int(r);
        if (pendingBytes_ < 36) return;
        pendingBytes_ = 0;
        unsigned char out[2048];
        const int n = answerer_(pending_, out);
        send(out, n);
    });
}

}  // namespace test

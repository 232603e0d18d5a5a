#include "support/pty_pair.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace test {

PtyPair::PtyPair() {
    int master = -1;
    char name[128] = {};
    if (::openpty(&master, &slave_, name, nullptr, nullptr) != 0) {
        slave_ = -1;
        return;
    }
    // Not inherited by a simulator or anything else the test starts: another holder of
    // either side would hide a hang-up.
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    termios t;
    if (::tcgetattr(slave_, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(slave_, TCSANOW, &t);
    }
    master_ = FdPeer::adopt(master);
    device_ = name;
}

PtyPair::~PtyPair() {
    if (slave_ >= 0) ::close(slave_);
}

speed_t PtyPair::lineSpeed() const {
    termios t;
    if (!ok() || ::tcgetattr(master_.fd(), &t) != 0) return B0;
    return ::cfgetospeed(&t);
}

}  // namespace test

// The sensor's side of the benchmarks: a thread that echoes every request at once.
#include "peer.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "link/frame.h"

namespace {

// Waits for fd to become ready. Not poll(): the link has a global of that name, and in
// our executables the name would bind to it.
bool fdReady(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    const timespec t{ms / 1000, long(ms % 1000) * 1000000L};
    return ::ppoll(&p, 1, &t, nullptr) > 0;
}

}  // namespace

void echoPeer(int fd, const std::atomic<bool>* stop) {
    unsigned char req[frame::kBytes];
    int got = 0;
    while (!stop->load()) {
        if (!fdReady(fd, POLLIN, 50)) continue;
        const ssize_t r = ::read(fd, req + got, size_t(frame::kBytes - got));
        if (r <= 0) {
            if (r < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            return;
        }
        got += int(r);
        if (got < frame::kBytes) continue;
        got = 0;
        req[1] = 0xAA;
        if (::write(fd, req, frame::kBytes) != frame::kBytes) return;
    }
}


#include "support/pty_peer.h"

#include <unistd.h>

namespace test {

PtyPeer::~PtyPeer() { notifier_.reset(); }

void PtyPeer::answerRequests(Answerer answerer) {
    answerer_ = std::move(answerer);
    pendingBytes_ = 0;
    notifier_ = std::make_unique<QSocketNotifier>(pair_.masterFd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readable(); });
}

void PtyPeer::readable() {
    const ssize_t r =
        ::read(pair_.masterFd(), pending_ + pendingBytes_, sizeof pending_ - size_t(pendingBytes_));
    if (r <= 0) return;
    pendingBytes_ += int(r);
    if (pendingBytes_ < int(sizeof pending_)) return;
    pendingBytes_ = 0;
    unsigned char out[2048];
    const int n = answerer_(pending_, out);
    pair_.send(out, size_t(n));
}

}  // namespace test

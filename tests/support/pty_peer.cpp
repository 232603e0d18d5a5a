/*
 * Hands what the program writes on the slave side to a stored callback. A socket notifier on the
 * master descriptor runs readable() from the event loop, and that reads until nothing is left,
 * passing on each chunk. answerRequests() builds on this with a callback that gathers 36-byte
 * requests and sends back each answer.
 */
#include "support/pty_peer.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

namespace test {

PtyPeer::~PtyPeer() { notifier_.reset(); }

void PtyPeer::readAsItArrives(Reader reader) {
    reader_ = std::move(reader);
    // A later call only swaps the reader: the notifier already running looks up reader_ afresh for
    // each chunk.
    if (!pair_.ok() || notifier_) return;
    notifier_ = std::make_unique<QSocketNotifier>(pair_.masterFd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readable(); });
}

void PtyPeer::answerRequests(Answerer answerer) {
    // The part of a request that has arrived so far.
    struct Pending {
        unsigned char bytes[36] = {};
        size_t have = 0;
    };
    auto pending = std::make_shared<Pending>();
    readAsItArrives([this, answerer = std::move(answerer), pending](const char* data, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            pending->bytes[pending->have++] = static_cast<unsigned char>(data[i]);
            // Chunks need not match requests: 40 bytes arriving at once complete one request and
            // leave 4 waiting for the next.
            if (pending->have < sizeof pending->bytes) continue;
            pending->have = 0;
            unsigned char out[2048];
            const int answer = answerer(pending->bytes, out);
            pair_.send(out, size_t(answer));
        }
    });
}

void PtyPeer::readable() {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(pair_.masterFd(), buf, sizeof buf);
        if (n > 0) {
            if (reader_) reader_(buf, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

}  // namespace test

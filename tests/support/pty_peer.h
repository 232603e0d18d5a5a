// A scripted sensor on the far end of a pseudo-terminal, for the link's own tests: the
// link opens device(); the test reads the requests from and writes the answers to the
// master side, or lets answerRequests() reply while the link processes events.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "support/pty_pair.h"

namespace test {

class PtyPeer {
public:
    PtyPeer() = default;
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    bool ok() const { return pair_.ok(); }
    const char* device() const { return pair_.device().c_str(); }
    speed_t lineSpeed() const { return pair_.lineSpeed(); }  // the rate the link set
    // Everything, waiting for room while the link does not read; false when it fails.
    bool send(const unsigned char* data, int n) { return pair_.send(data, size_t(n)); }
    // Reads exactly n bytes, processing no events; false when they do not come within 2 s.
    bool receive(unsigned char* dest, int n) {
        return pair_.readInto(dest, size_t(n), 2000) == size_t(n);
    }

    // From now on answers every 36-byte request, while the link processes events, with
    // the bytes `answer` returns for it (n bytes written to `out`, at most 2048).
    using Answerer = std::function<int(const unsigned char* request, unsigned char* out)>;
    void answerRequests(Answerer answerer);

private:
    void readable();

    PtyPair pair_;
    std::unique_ptr<QSocketNotifier> notifier_;
    Answerer answerer_;
    unsigned char pending_[36] = {};
    int pendingBytes_ = 0;
};

}  // namespace test

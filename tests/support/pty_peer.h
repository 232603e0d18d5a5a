// The far end of a serial line in the test's own process: the master side of a
// pseudo-terminal pair whose slave device() the program opens. The test writes to the
// line and reads from it directly, or has every byte the program writes handed to it as
// it arrives while the program processes events: a scripted answer to each request
// (answerRequests), or the simulated sensor (sim_sensor.h).
#pragma once

#include <QSocketNotifier>
#include <cstddef>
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
    speed_t lineSpeed() const { return pair_.lineSpeed(); }  // the rate the program set
    // Everything, waiting for room while the program does not read; false when it fails.
    bool send(const void* data, size_t n) { return pair_.send(data, n); }
    // Reads exactly n bytes, processing no events; false when they do not come within 2 s.
    bool receive(unsigned char* dest, size_t n) { return pair_.readInto(dest, n, 2000) == n; }

    // From now on hands every byte the program writes to `reader` as it arrives, while the
    // program processes events.
    using Reader = std::function<void(const char* data, size_t n)>;
    void readAsItArrives(Reader reader);

    // From now on answers every 36-byte request, while the program processes events, with
    // the bytes `answer` returns for it (n bytes written to `out`, at most 2048).
    using Answerer = std::function<int(const unsigned char* request, unsigned char* out)>;
    void answerRequests(Answerer answerer);

private:
    void readable();

    PtyPair pair_;
    std::unique_ptr<QSocketNotifier> notifier_;
    Reader reader_;
};

}  // namespace test

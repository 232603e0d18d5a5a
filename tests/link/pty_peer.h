// The far end of a pseudo-terminal, standing in for a sensor on a serial line. The link
// opens device(); the test reads requests from and writes answers to the master side.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <termios.h>

namespace test {

class PtyPeer {
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    bool ok() const { return master_ >= 0; }
    const char* device() const { return name_; }
    void send(const unsigned char* data, int n);  // everything, even when the line is full
    // Reads exactly n bytes, processing no events; false when they do not come within 2 s.
    bool receive(unsigned char* dest, int n);
    speed_t lineSpeed() const;  // the rate the serial side is set to

    // From now on answers every 36-byte request, while the link processes events, with
    // the bytes `answer` returns for it (n bytes written to `out`).
    using Answerer = std::function<int(const unsigned char* request, unsigned char* out)>;
    void answerRequests(Answerer answerer);

private:
    int master_ = -1;
    int slave_ = -1;  // kept open so the master never sees a hang-up between openings
    char name_[64] = {};
    std::unique_ptr<QSocketNotifier> notifier_;
    Answerer answerer_;
    unsigned char pending_[64] = {};
    int pendingBytes_ = 0;
};

}  // namespace test

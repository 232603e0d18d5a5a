/*
 * Plays the session's replies out as a queue of timed steps. Bytes from a subclass enter through
 * received(); deliver() cuts each reply into steps, and pump() runs them until one has a delay,
 * then returns until the wait timer calls it again. Steps run only from the front, so injected
 * bytes and automatic frames also wait behind a delayed reply.
 */
#include "io/link.h"

#include <algorithm>

namespace vsim {

Link::Link(Sensor& sensor, FaultPlan& faults, int idleGapMs, QObject* parent)
    : QObject(parent), session_(sensor, faults, idleGapMs) {
    clock_.start();
    wait_.setSingleShot(true);
    wait_.setTimerType(Qt::PreciseTimer);
    connect(&wait_, &QTimer::timeout, this, [this] {
        waiting_ = false;
        pump();
    });
    idle_.setSingleShot(true);
    idle_.setTimerType(Qt::PreciseTimer);
    connect(&idle_, &QTimer::timeout, this, [this] {
        // The session may find the gap not yet over by clock_; while a partial request remains,
        // ask again in 1 ms.
        if (!session_.expireIdle(clock_.elapsed()) && session_.pending() > 0) idle_.start(1);
    });
}

void Link::received(const char* data, qint64 n) {
    replies_.clear();
    const uint64_t before = session_.stats().requests;
    session_.receive(reinterpret_cast<const uint8_t*>(data), size_t(n), clock_.elapsed(), replies_);
    if (session_.stats().requests != before) emit requestSeen(this);
    if (session_.pending() > 0 && session_.idleGap() > 0)
        idle_.start(session_.idleGap() + 1);
    else
        idle_.stop();
    for (const Reply& r : replies_) deliver(r);
}

void Link::deliver(const Reply& r) {
    if (r.close) {
        steps_.push_back({r.delayMs, {}, true, -1});
    } else if (r.pieces.empty()) {
        steps_.push_back({r.delayMs, r.bytes, false, r.newBaud});
    } else {
        size_t at = 0;
        int delay = r.delayMs;
        for (size_t i = 0; at < r.bytes.size(); ++i) {
            // Ten bytes with pieces {3, 4}, delay 20 and gap 5 become 3 bytes after 20 ms, 4 after
            // 5 ms and the last 3 after another 5 ms.
            const size_t len = i < r.pieces.size()
                                   ? std::min(size_t(r.pieces[i]), r.bytes.size() - at)
                                   : r.bytes.size() - at;
            steps_.push_back(
                {delay, {r.bytes.begin() + at, r.bytes.begin() + at + len}, false, -1});
            at += len;
            delay = r.pieceGapMs;
        }
        // Only the last piece carries the switch, so the earlier ones still leave at the old rate.
        steps_.back().newBaud = r.newBaud;
    }
    pump();
}

void Link::inject(const std::vector<uint8_t>& bytes) {
    steps_.push_back({0, bytes, false, -1});
    pump();
}

size_t Link::backlog() const {
    size_t n = lineBacklog();
    for (const Step& s : steps_) n += s.bytes.size();
    return n;
}

void Link::dropQueue() {
    steps_.clear();
    wait_.stop();
    waiting_ = false;
}

void Link::pump() {
    while (!waiting_ && !steps_.empty()) {
        Step& s = steps_.front();
        if (s.delayMs > 0) {
            wait_.start(s.delayMs);
            // The step stays in front; with its delay cleared it runs when the timer fires.
            s.delayMs = 0;
            waiting_ = true;
            return;
        }
        // Taken off the queue before it runs, because hangUp() may clear steps_ and end the life
        // of s.
        Step step = std::move(s);
        steps_.pop_front();
        if (!step.bytes.empty()) writeOut(step.bytes.data(), step.bytes.size());
        if (step.newBaud >= 0) switchBaud(step.newBaud);
        if (step.close) {
            hangUp();
            return;
        }
    }
}

}  // namespace vsim

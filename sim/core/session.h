// One conversation with the program: collects request bytes into 36-byte requests,
// resynchronises on bad input, lets the sensor answer and the fault plan spoil the answer.
//
// Framing rules:
//   - a request starts with the sync word, the bytes 0x00 0x55; bytes before a sync are
//     dropped one at a time;
//   - a request is complete 36 bytes after its sync, whatever its order; an unknown order
//     is consumed whole and gets no answer;
//   - when more than the idle gap passes between two bytes, a partial request is dropped,
//     so a short request never swallows the start of the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/faults.h"
#include "core/sensor.h"

namespace vsim {

struct SessionStats {
    uint64_t requests = 0;  // complete requests
    uint64_t unknown = 0;   // complete requests with an order the sensor does not know
    uint64_t dropped = 0;   // bytes dropped while looking for a sync
    uint64_t partials = 0;  // partial requests dropped after an idle gap
};

class Session {
public:
    static constexpr int kDefaultIdleGapMs = 100;

    Session(Sensor& sensor, FaultPlan& faults, int idleGapMs = kDefaultIdleGapMs)
        : sensor_(sensor), faults_(faults), idleGapMs_(idleGapMs) {}

    // Bytes from the peer, received at `nowMs` (any monotonic clock). A reply is appended
    // to `out` for every complete request that produces one.
    void receive(const uint8_t* data, size_t n, int64_t nowMs, std::vector<Reply>& out);

    // One tick of the automatic sending; true with the frame in `out` when one is due.
    bool autoTick(Reply& out);

    // A new peer: forget partial input and conversation state.
    void reset();

    // Drops a partial request once more than the idle gap has passed since its last byte
    // (at `nowMs`, the clock of receive()); true when one was dropped. Called by the link's
    // timer, so the drop happens when the gap ends, not when the next byte arrives.
    bool expireIdle(int64_t nowMs);
    int idleGap() const { return idleGapMs_; }

    // Called for every complete request with its 36 bytes and the sensor's answer before
    // the fault plan (length 0: none; unknown orders get none).
    std::function<void(const uint8_t* request, const Answer& answer)> onRequest;

    int pending() const { return have_; }
    const SessionStats& stats() const { return stats_; }
    void setIdleGap(int ms) { idleGapMs_ = ms; }

private:
    Sensor& sensor_;
    FaultPlan& faults_;
    int idleGapMs_;
    uint8_t buf_[frame::kBytes] = {};
    int have_ = 0;
    int64_t lastMs_ = 0;
    Answer answer_;
    SessionStats stats_;
};

}  // namespace vsim

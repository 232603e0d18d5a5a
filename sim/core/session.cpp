/*
 * Feeds bytes one at a time through a small state machine whose state is have_: 0 seeks 0x00, 1
 * expects 0x55, higher values collect the rest. A full request goes to the sensor, then the
 * observer, then the fault plan, which decides on the reply.
 */
#include "core/session.h"

namespace vsim {

void Session::reset() {
    have_ = 0;
    sensor_.resetConversation();
}

bool Session::expireIdle(int64_t nowMs) {
    if (have_ == 0 || idleGapMs_ <= 0 || nowMs - lastMs_ <= idleGapMs_) return false;
    have_ = 0;
    ++stats_.partials;
    return true;
}

void Session::receive(const uint8_t* data, size_t n, int64_t nowMs, std::vector<Reply>& out) {
    if (n == 0) return;
    // Must run before lastMs_ is updated, or the gap would measure as zero.
    expireIdle(nowMs);
    lastMs_ = nowMs;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = data[i];
        if (have_ == 0) {
            if (b == 0x00)
                buf_[have_++] = b;
            else
                ++stats_.dropped;
            continue;
        }
        if (have_ == 1) {
            if (b == 0x55) {
                buf_[have_++] = b;
            } else {
                // The 0x00 was not a sync; this byte may start one.
                ++stats_.dropped;
                // A second 0x00 stays as the possible start: 00 00 55 drops one byte and still
                // syncs.
                if (b != 0x00) {
                    ++stats_.dropped;
                    have_ = 0;
                }
            }
            continue;
        }
        buf_[have_++] = b;
        if (have_ < frame::kBytes) continue;

        have_ = 0;
        ++stats_.requests;
        const uint16_t order = frame::getWord(buf_, 1);
        if (!isKnownOrder(order)) {
            ++stats_.unknown;
            if (onRequest) onRequest(buf_, Answer{});
            continue;
        }
        sensor_.handle(buf_, answer_);
        if (onRequest) onRequest(buf_, answer_);
        Reply r;
        if (faults_.apply(order, answer_, r)) out.push_back(std::move(r));
    }
}

bool Session::autoTick(Reply& out) {
    if (!sensor_.autoSample(answer_)) return false;
    // An empty reply counts only if it closes the connection.
    return faults_.apply(kAutoSend, answer_, out) && (!out.bytes.empty() || out.close);
}

}  // namespace vsim

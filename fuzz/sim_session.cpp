// The simulator's request side: any bytes in any pieces at any times, and the automatic
// sending in between. Every answer is exactly 36 bytes.
// Input: a script of steps, each a step byte and its operands:
//   0  bytes arrive: a time step (ms), a length byte and that many bytes
//   1  the link's idle timer: a time step
//   2  a tick of the automatic sending
//   3  a new peer
#include "core/faults.h"
#include "core/sensor.h"
#include "core/session.h"
#include "fuzz_input.h"

using namespace vsim;

namespace {

// `word1`: the order the answer names in its word 1.
void checkReply(const Reply& r, int word1) {
    FUZZ_CHECK(r.bytes.size() == size_t(frame::kBytes));
    FUZZ_CHECK(!r.close && r.pieces.empty() && r.delayMs == 0);
    FUZZ_CHECK(r.newBaud >= -1 && r.newBaud <= 4);
    if (r.order == frame::kIdentify) return;  // text, no header
    FUZZ_CHECK(frame::getWord(r.bytes.data(), 0) == frame::kAnswer);
    FUZZ_CHECK(frame::getWord(r.bytes.data(), 1) == word1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    Sensor sensor;
    FaultPlan faults;
    Session session(sensor, faults);
    int64_t now = 0;
    std::vector<Reply> replies;
    while (!in.empty()) {
        switch (in.byte() % 4) {
            case 0: {
                now += in.byte();
                const std::vector<uint8_t> bytes = in.bytes(in.byte());
                const int before = session.pending();
                replies.clear();
                session.receive(bytes.data(), bytes.size(), now, replies);
                for (const Reply& r : replies) checkReply(r, r.order);
                // Each request is 36 bytes after its sync: never more answers than that allows.
                FUZZ_CHECK(replies.size() * frame::kBytes <= size_t(before) + bytes.size());
                break;
            }
            case 1:
                now += in.byte();
                session.expireIdle(now);
                break;
            case 2: {
                Reply r;
                if (session.autoTick(r)) {
                    FUZZ_CHECK(r.order == frame::kAutoSend);
                    checkReply(r, frame::kDataFrame);
                }
                break;
            }
            case 3:
                session.reset();
                break;
        }
        FUZZ_CHECK(session.pending() >= 0 && session.pending() < frame::kBytes);
        FUZZ_CHECK(sensor.baudIndex() >= 0 && sensor.baudIndex() <= 4);
    }
    return 0;
}

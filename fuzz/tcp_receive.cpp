// The TCP receive path: any bytes in any pieces, in whatever state the exchanges leave
// szReadBuf, dataSize and bytesToRead.
// Input: a script of steps, each a step byte and its operands:
//   0  an exchange starts: bytesToRead = dataSize = 36
//   1  any state: dataSize and bytesToRead from the operands
//   2  a data-ready event: a count byte, then that many pieces (a length byte and its
//      bytes); the pieces arrive one after the other while the event runs
//   3  the next piece stored also starts a new exchange while events are processed
//   4  the next piece stored also sets any state while events are processed
#include <algorithm>

#include "fuzz_input.h"
#include "link/receive.h"
#include "link/state.h"

using namespace velmora;

namespace {

int32_t stateValue(fuzz::Input& in) {
    static const int32_t kEdges[] = {0,    1,    35,   36,   37,    -1,    -36,       -988,
                                     1023, 1024, 1025, 2048, 65536, -1024, INT32_MIN, INT32_MAX};
    const uint8_t pick = in.byte();
    if (pick < 16) return kEdges[pick];
    return int16_t(in.word());  // anything of a 16-bit range
}

struct PendingChange {
    bool set = false;
    int32_t dataSize = 0, bytesToRead = 0;
};

class ScriptSource final : public ReceiveSource {
public:
    std::vector<std::vector<uint8_t>> pieces;  // of the data-ready event that runs
    size_t piece = 0, at = 0;
    bool saidNothing = false;  // the last read found nothing
    PendingChange change;

    int32_t read(unsigned char* dest, int32_t max) override {
        FUZZ_CHECK(max > 0);
        const bool intoAnswer = dest >= szReadBuf && dest < szReadBuf + kLinkBufSize;
        if (intoAnswer) {
            // Only where the awaited answer's missing bytes belong, never past dataSize.
            const int32_t offset = int32_t(dest - szReadBuf);
            FUZZ_CHECK(bytesToRead > 0 && max == bytesToRead);
            FUZZ_CHECK(offset == int64_t(dataSize) - bytesToRead && offset >= 0);
            FUZZ_CHECK(dataSize <= kLinkBufSize && int64_t(offset) + max <= dataSize);
        } else {
            // Bytes are dropped only when no answer waits or the answer has no place.
            FUZZ_CHECK(bytesToRead <= 0 || int64_t(dataSize) - bytesToRead < 0 ||
                       dataSize > kLinkBufSize);
        }
        while (piece < pieces.size() && at == pieces[piece].size()) ++piece, at = 0;
        if (piece == pieces.size()) {
            saidNothing = true;
            return 0;
        }
        const std::vector<uint8_t>& p = pieces[piece];
        const int32_t n = int32_t(std::min<size_t>(size_t(max), p.size() - at));
        std::memcpy(dest, p.data() + at, size_t(n));
        at += size_t(n);
        stored = intoAnswer ? n : 0;
        return n;
    }
    void afterPiece() override {
        FUZZ_CHECK(bytesToRead >= 0);  // counted down by what was stored, never below 0
        FUZZ_CHECK(stored > 0 && bytesRead == stored);
        if (change.set) {
            changed = true;
            dataSize = change.dataSize;
            bytesToRead = change.bytesToRead;
            change.set = false;
        }
    }
    int32_t stored = 0;    // bytes the last read put into the answer
    bool changed = false;  // the state was set while the event ran
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    dataSize = bytesToRead = bytesRead = 0;  // as after start-up
    ScriptSource src;
    while (!in.empty()) {
        switch (in.byte() % 5) {
            case 0:
                bytesToRead = dataSize = 36;
                break;
            case 1:
                dataSize = stateValue(in);
                bytesToRead = stateValue(in);
                break;
            case 2: {
                src.pieces.assign(in.byte() % 8, {});
                for (std::vector<uint8_t>& p : src.pieces) p = in.bytes(in.byte());
                src.piece = src.at = 0;
                src.saidNothing = src.changed = false;
                const int32_t waitedBefore = bytesToRead;
                ReceiveAnswerBytes(src);
                // Whatever arrived is stored or dropped: nothing stays behind to pass for the
                // head of the next answer.
                FUZZ_CHECK(src.saidNothing);
                if (waitedBefore >= 0 && !src.changed) FUZZ_CHECK(bytesToRead >= 0);
                break;
            }
            case 3:
                src.change = {true, 36, 36};
                break;
            case 4:
                src.change = {true, stateValue(in), stateValue(in)};
                break;
        }
    }
    return 0;
}

// The recorder's frame reassembly fed any bytes in any pieces.
// Input: pieces, each a length byte and that many bytes, read a millisecond apart. The
// length byte's low 7 bits are the length; with the high bit set no frame is taken after
// the piece (so the store fills up); a length of 0 is a look that finds nothing after a
// pause instead; 0xFF empties the stream.
#include "recorder/frame_stream.h"

#include <algorithm>
#include <memory>

#include "fuzz_input.h"
#include "protocol/data_frame.h"

using namespace velmora;

namespace {

struct Run {
    std::vector<uint8_t> accepted;  // bytes the stream took in, in order
    size_t searchFrom = 0;          // where the last frame handed out ended, at the latest
    uint64_t pushed = 0;
    uint64_t framesOut = 0;
};

void takeFrames(FrameStream& s, Run& run) {
    std::unique_ptr<uint8_t[]> out(new uint8_t[frame::kBytes]);  // exactly one frame
    while (s.next(out.get())) {
        ++run.framesOut;
        FUZZ_CHECK(frame::data::plausible(out.get()));
        // A frame is 36 bytes that arrived one after the other, behind the previous frame.
        const auto at = std::search(run.accepted.begin() + long(run.searchFrom), run.accepted.end(),
                                    out.get(), out.get() + frame::kBytes);
        FUZZ_CHECK(at != run.accepted.end());
        run.searchFrom = size_t(at - run.accepted.begin()) + frame::kBytes;
    }
    // Nothing taken: what is held cannot be decided yet, which is never more than a frame
    // before a possible start, that frame, one more to confirm it and one more for any other
    // start within it (the store never clogs).
    FUZZ_CHECK(s.pending() <= 4 * frame::kBytes + 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    std::unique_ptr<FrameStream> s(new FrameStream);
    double now = 0;
    s->clear(now);
    Run run;
    while (!in.empty()) {
        const uint8_t head = in.byte();
        if (head == 0xFF) {
            s->clear(now);
            run = Run{};
            continue;
        }
        if ((head & 0x7F) == 0) {
            now += 2 * FrameStream::kPause;
            s->look(now);
            if (!(head & 0x80)) takeFrames(*s, run);
            continue;
        }
        now += 0.001;
        const std::vector<uint8_t> piece = in.bytes(head & 0x7F);
        const int room = s->room();
        const uint64_t droppedBefore = s->dropped();
        s->push(piece.data(), int(piece.size()), now);
        const size_t taken = std::min(piece.size(), size_t(room));
        run.accepted.insert(run.accepted.end(), piece.begin(), piece.begin() + long(taken));
        run.pushed += piece.size();
        FUZZ_CHECK(s->dropped() - droppedBefore == piece.size() - taken);
        if (!(head & 0x80)) takeFrames(*s, run);

        FUZZ_CHECK(s->pending() >= 0 && s->pending() <= FrameStream::kCapacity);
        FUZZ_CHECK(s->room() == FrameStream::kCapacity - s->pending());
        // Every byte pushed is in a frame handed out, dropped, or still held: once each.
        FUZZ_CHECK(run.pushed ==
                   run.framesOut * frame::kBytes + s->dropped() + uint64_t(s->pending()));
    }
    return 0;
}

// Cutting the sensor's own frames out of a byte stream: pure code.
//
// In auto-send mode the sensor sends a 36-byte data frame at every trigger event, unasked,
// each frame in one piece and a pause between frames. The bytes reach us in whatever pieces
// the driver or the network delivers: several frames at once, a frame split in two, now and
// then a frame with a byte lost or added on the line, or a damaged header.
//
// Frames carry no length or checksum, and a data word may hold 0x00AA, the answer word, in
// every frame (a dark colour gives raw values of 170): the first 0x00AA is no frame start.
// A frame is handed out only when its place is certain:
// - where it starts: right behind a frame that was placed (in step), right after a pause,
//   or, out of step, at the one place within a frame's length where two frames in a row
//   have the answer word and values the sensor can send;
// - where it ends: the next frame's answer word right behind it, or a pause. A frame with
//   a byte lost or added moves the next answer word by one, so it fails here, and so does
//   its neighbour when the damage hides which of the two it hit.
// Anything else is dropped, and each run of dropped bytes counts as the frames it spans.
//
// A pause is only what was seen: a look that found nothing new at least kPause after the
// last bytes (bytes read late after a busy spell say nothing of when they came).
#pragma once

#include <cstdint>

#include "protocol/frame.h"

namespace velmora {

class FrameStream {
public:
    // Room for the serial input queue (1024 bytes) on top of frames still being placed.
    static constexpr int kCapacity = 2048;
    // Longer than any gap inside one of the sensor's frames (a USB adapter delivers every
    // 16 ms), shorter than its pause between frames at its usual rates.
    static constexpr double kPause = 0.040;  // seconds

    // Empties the stream; `now` (seconds) is when it starts listening.
    void clear(double now);
    // Free space; push() takes at most this much.
    int room() const { return kCapacity - fill_; }
    // Appends bytes read at `now`; anything beyond room() is discarded and counted as dropped.
    void push(const uint8_t* data, int n, double now);
    // A look at `now` that found no new bytes.
    void look(double now);
    // Takes the next frame whose place is certain into `out`; false when none is (yet).
    bool next(uint8_t out[frame::kBytes]);
    // The stream has ended: what it still holds is dropped and counted.
    void finish();

    int pending() const { return fill_; }            // bytes held, not yet placed
    uint64_t dropped() const { return dropped_; }    // bytes thrown away so far
    uint32_t rejected() const { return rejected_; }  // frames given up so far
    // When a look would see the pause behind the last bytes (or, before any bytes, the
    // silence the first frame starts from): it settles what is held. Negative once seen.
    double settlesAt() const { return quietEnd_ ? -1.0 : lastBytes_ + kPause; }

private:
    enum class Verdict { Yes, No, Later };
    static constexpr int kMaxMarks = 64;

    bool header(int p) const;
    bool plausibleAt(int p) const;
    bool markAt(int p) const;
    bool markInside(int from, int to) const;
    bool pauseAt(int p) const { return markAt(p) || (quietEnd_ && p == fill_); }
    Verdict endsAt(int p) const;
    Verdict chainAt(int p) const;
    Verdict placedNear();
    Verdict searchStart();
    void shift(int n);
    void discard(int n);
    void hand(uint8_t out[frame::kBytes]);
    void countRun();

    uint8_t buf_[kCapacity];
    int fill_ = 0;
    uint64_t dropped_ = 0;
    uint32_t rejected_ = 0;
    int runBytes_ = 0;      // bytes dropped since the last frame handed out
    bool inStep_ = false;   // a frame starts at buf_[0]
    bool near_ = false;     // buf_[0] began a frame given up: the next is about a frame on
    int searchFrom_ = 0;    // out of step: no frame starts before this position
    int marks_[kMaxMarks];  // positions with a pause before them, ascending
    int nMarks_ = 0;
    bool quietEnd_ = false;  // a pause was seen after the last byte
    double lastBytes_ = 0;   // when bytes were last read
};

}  // namespace velmora

// Cutting the sensor's own frames out of a byte stream: pure code.
//
// In auto-send mode the sensor sends a 36-byte data frame at every trigger event, unasked.
// The bytes reach us in whatever pieces the driver or the network delivers: several frames
// at once, a frame split in two, now and then a damaged frame or a stray byte. The stream
// hands out every whole frame that starts with the answer word, in order and only once;
// a frame still arriving waits for the rest of its bytes.
//
// Frames carry no length or checksum, so damage is recognised by where the next answer
// word stands. A frame that lost a byte is recognised once the frames behind it are here;
// if exactly its bytes and the first of the next frame are all there is, it cannot be told
// from a whole frame. Stray bytes in front of a frame hold it back until the next frame
// shows where frames start.
#pragma once

#include <cstdint>

#include "protocol/frame.h"

namespace velmora {

class FrameStream {
public:
    // Room for the serial input queue (1024 bytes) on top of a frame still being completed.
    static constexpr int kCapacity = 2048;

    void clear() { fill_ = 0, dropped_ = 0, halfHeader_ = false; }
    // Free space; push() takes at most this much.
    int room() const { return kCapacity - fill_; }
    // Appends received bytes; anything beyond room() is discarded and counted as dropped.
    void push(const uint8_t* data, int n);
    // Takes the next whole frame into `out`; false when none is complete yet.
    bool next(uint8_t out[frame::kBytes]);
    int pending() const { return fill_; }          // bytes held, not yet a whole frame
    uint64_t dropped() const { return dropped_; }  // bytes thrown away so far

private:
    void discard(int n);
    int shortHeadEnd() const;
    bool headerAt(int pos) const;

    uint8_t buf_[kCapacity];
    int fill_ = 0;
    uint64_t dropped_ = 0;
    bool halfHeader_ = false;  // buf_[0] was kept out of step as a possible answer word's start
};

}  // namespace velmora

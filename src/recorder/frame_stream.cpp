#include "recorder/frame_stream.h"

#include <cstring>

namespace velmora {

namespace {
constexpr int kFrame = frame::kBytes;
constexpr uint8_t kHeadHi = uint8_t(frame::kAnswer >> 8), kHeadLo = uint8_t(frame::kAnswer & 0xFF);
}  // namespace

bool FrameStream::headerAt(int pos) const {
    return buf_[pos] == kHeadHi && buf_[pos + 1] == kHeadLo;
}

void FrameStream::discard(int n) {
    std::memmove(buf_, buf_ + n, size_t(fill_ - n));
    fill_ -= n;
    dropped_ += uint64_t(n);
}

void FrameStream::push(const uint8_t* data, int n) {
    if (n <= 0) return;
    const int take = n < room() ? n : room();
    std::memcpy(buf_ + fill_, data, size_t(take));
    fill_ += take;
    dropped_ += uint64_t(n - take);
}

// Where a frame starts inside the head frame and another follows it exactly one frame
// later: then the head frame lost bytes on the way and ends there. Returns that start,
// 0 when there is none, -1 when a start is there but the bytes to confirm it are not yet.
int FrameStream::shortHeadEnd() const {
    int undecided = 0;
    for (int p = 2; p < kFrame && p + 1 < fill_; ++p) {
        if (!headerAt(p)) continue;
        if (p + kFrame + 2 > fill_) {
            undecided = -1;
            continue;
        }
        if (headerAt(p + kFrame)) return p;
    }
    return undecided;
}

bool FrameStream::next(uint8_t out[frame::kBytes]) {
    // A byte kept out of step only as the possible first half of an answer word, which the
    // byte after it shows it is not: a stray byte, not the start of a frame.
    if (halfHeader_ && fill_ >= 2) {
        halfHeader_ = false;
        if (!headerAt(0)) discard(1);
    }
    while (fill_ >= kFrame) {
        if (headerAt(0)) {
            // A frame is taken when nothing follows it yet or the next frame starts right
            // behind it. Anything else behind it may mean it is short: look closer.
            bool whole = fill_ == kFrame || (fill_ >= kFrame + 2 && headerAt(kFrame));
            if (!whole) {
                if (fill_ < kFrame + 2) return false;  // the next header is half here
                const int end = shortHeadEnd();
                if (end < 0) return false;
                if (end > 0) {
                    discard(end);
                    continue;
                }
            }
            std::memcpy(out, buf_, kFrame);
            std::memmove(buf_, buf_ + kFrame, size_t(fill_ - kFrame));
            fill_ -= kFrame;
            return true;
        }
        // No answer word in front. A whole frame with a damaged header is followed by the
        // next frame's header: drop exactly that frame, so no frame is put together from the
        // tail of one and the head of the next. Until that next header is here we cannot tell.
        if (fill_ < kFrame + 2) return false;
        if (headerAt(kFrame)) {
            discard(kFrame);
            continue;
        }
        // Out of step (a byte lost or added on the way): skip to the next answer word.
        int pos = 1;
        while (pos + 1 < fill_ && !headerAt(pos)) ++pos;
        if (pos + 1 < fill_) {
            discard(pos);
        } else {
            discard(fill_ - 1);  // the last byte may begin the next answer word
            halfHeader_ = true;
            return false;
        }
    }
    return false;
}

}  // namespace velmora

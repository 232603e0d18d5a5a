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

bool FrameStream::next(uint8_t out[frame::kBytes]) {
    while (fill_ >= kFrame) {
        if (headerAt(0)) {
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
        discard(pos + 1 < fill_ ? pos : fill_ - 1);
    }
    return false;
}

}  // namespace velmora

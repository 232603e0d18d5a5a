#include "recorder/frame_stream.h"

#include <cstring>

#include "protocol/data_frame.h"

namespace velmora {

namespace {
constexpr int kFrame = frame::kBytes;
constexpr uint8_t kHeadHi = uint8_t(frame::kAnswer >> 8), kHeadLo = uint8_t(frame::kAnswer & 0xFF);
// Out of step after a frame was given up at the stream's start: a byte lost or added in it
// puts the next frame one byte before or after where it would be, and one lost or added
// in the next frame's header puts the one after that there.
// Damaged headers in a row (whole frames otherwise) that still let the frame in step before
// them be placed by the frame after them.
constexpr int kGridCheck = 3;
constexpr int kNearStarts[] = {kFrame - 1, kFrame + 1, 2 * kFrame - 1, 2 * kFrame + 1};
}  // namespace

void FrameStream::clear(double now) {
    fill_ = 0;
    dropped_ = 0;
    rejected_ = 0;
    runBytes_ = 0;
    inStep_ = false;
    near_ = false;
    searchFrom_ = 0;
    nMarks_ = 0;
    quietEnd_ = false;
    lastBytes_ = now;
}

void FrameStream::push(const uint8_t* data, int n, double now) {
    if (n <= 0) return;
    if (quietEnd_ && nMarks_ < kMaxMarks && !markAt(fill_)) marks_[nMarks_++] = fill_;
    quietEnd_ = false;
    lastBytes_ = now;
    const int take = n < room() ? n : room();
    std::memcpy(buf_ + fill_, data, size_t(take));
    fill_ += take;
    dropped_ += uint64_t(n - take);
    runBytes_ += n - take;
}

void FrameStream::look(double now) {
    if (now - lastBytes_ >= kPause) quietEnd_ = true;
}

void FrameStream::finish() {
    dropped_ += uint64_t(fill_);
    runBytes_ += fill_;
    fill_ = 0;
    nMarks_ = 0;
    inStep_ = near_ = false;
    searchFrom_ = 0;
    countRun();
}

bool FrameStream::header(int p) const {
    return p + 2 <= fill_ && buf_[p] == kHeadHi && buf_[p + 1] == kHeadLo && !markAt(p + 1);
}

bool FrameStream::markAt(int p) const {
    for (int i = 0; i < nMarks_; ++i)
        if (marks_[i] == p) return true;
    return false;
}

bool FrameStream::markInside(int from, int to) const {
    for (int i = 0; i < nMarks_; ++i)
        if (marks_[i] > from && marks_[i] < to) return true;
    return false;
}

// A whole frame at p with values the sensor can send and no pause inside it.
bool FrameStream::plausibleAt(int p) const {
    return p + kFrame <= fill_ && frame::data::plausible(buf_ + p) && !markInside(p, p + kFrame);
}

// Whether what is at p + 36 shows that a frame starting at p ends there.
FrameStream::Verdict FrameStream::endsAt(int p) const {
    const int e = p + kFrame;
    if (pauseAt(e)) return Verdict::Yes;
    if (e + 2 <= fill_) return header(e) ? Verdict::Yes : Verdict::No;
    return quietEnd_ ? Verdict::No : Verdict::Later;
}

// Out of step: whether a frame at p is followed by another, or by a pause.
FrameStream::Verdict FrameStream::chainAt(int p) const {
    if (p + 2 <= fill_ && !header(p)) return Verdict::No;
    if (p + kFrame > fill_) return quietEnd_ ? Verdict::No : Verdict::Later;
    if (!plausibleAt(p)) return Verdict::No;
    const int q = p + kFrame;
    if (pauseAt(q)) return Verdict::Yes;
    if (q + 2 <= fill_ && !header(q)) return Verdict::No;
    if (q + kFrame > fill_) return quietEnd_ ? Verdict::No : Verdict::Later;
    return plausibleAt(q) ? Verdict::Yes : Verdict::No;
}

void FrameStream::shift(int n) {
    std::memmove(buf_, buf_ + n, size_t(fill_ - n));
    fill_ -= n;
    int kept = 0;
    for (int i = 0; i < nMarks_; ++i)
        if (marks_[i] >= n) marks_[kept++] = marks_[i] - n;
    nMarks_ = kept;
}

void FrameStream::discard(int n) {
    shift(n);
    dropped_ += uint64_t(n);
    runBytes_ += n;
}

void FrameStream::countRun() {
    if (runBytes_ == 0) return;
    const int frames = (runBytes_ + kFrame / 2) / kFrame;
    rejected_ += uint32_t(frames > 0 ? frames : 1);
    runBytes_ = 0;
}

void FrameStream::hand(uint8_t out[frame::kBytes]) {
    std::memcpy(out, buf_, kFrame);
    shift(kFrame);
    countRun();
}

// After a frame was given up: the next one where a single byte lost or added puts it.
FrameStream::Verdict FrameStream::placedNear() {
    for (int c : kNearStarts) {
        if (c + 2 <= fill_ && !header(c)) continue;
        if (c + kFrame > fill_) {
            if (quietEnd_) continue;
            return Verdict::Later;
        }
        if (!plausibleAt(c)) continue;
        const Verdict end = endsAt(c);
        if (end == Verdict::Later) return end;
        if (end == Verdict::Yes) {
            discard(c);
            inStep_ = true;
            return end;
        }
    }
    return Verdict::No;
}

// Out of step: the first place where a frame certainly starts.
FrameStream::Verdict FrameStream::searchStart() {
    // Waiting for more bytes: what lies a frame or more before p can go, what is nearer
    // still counts against a frame starting at p.
    auto later = [this](int p) {
        const int gone = p > kFrame - 1 ? p - (kFrame - 1) : 0;
        discard(gone);
        searchFrom_ = p - gone;
        return Verdict::Later;
    };
    for (int p = searchFrom_; p < fill_; ++p) {
        if (p + 2 > fill_) {
            // One byte: it may begin an answer word, unless a pause follows it.
            if (quietEnd_ || buf_[p] != kHeadHi) break;
            return later(p);
        }
        if (!header(p)) continue;
        if (markAt(p)) {
            // Right after a pause: a frame starts here. Whether it is whole is for the
            // frame in step to show.
            discard(p);
            inStep_ = true;
            searchFrom_ = 0;
            return Verdict::Yes;
        }
        Verdict v;
        if (pauseAt(p + kFrame)) {
            // The last frame before a pause: its end is certain, and a frame that lost or
            // got a byte has no answer word where this one starts.
            v = plausibleAt(p) ? Verdict::Yes : Verdict::No;
        } else {
            // Content alone: two frames in a row here, and nowhere else within a frame.
            v = chainAt(p);
            const int from = p > kFrame - 1 ? p - (kFrame - 1) : 0;
            for (int q = from; v == Verdict::Yes && q < p + kFrame; ++q) {
                if (q == p) continue;
                const Verdict other = chainAt(q);
                if (other == Verdict::Later) v = other;
                if (other == Verdict::Yes) v = Verdict::No;  // two ways to cut: neither
            }
        }
        if (v == Verdict::Later) return later(p);
        if (v == Verdict::Yes) {
            discard(p);
            inStep_ = true;
            searchFrom_ = 0;
            return Verdict::Yes;
        }
    }
    discard(fill_ > 0 && !quietEnd_ && buf_[fill_ - 1] == kHeadHi ? fill_ - 1 : fill_);
    searchFrom_ = 0;
    return Verdict::No;
}

bool FrameStream::next(uint8_t out[frame::kBytes]) {
    for (;;) {
        if (fill_ == 0) return false;
        if (inStep_) {
            if (fill_ < 2) return false;
            const bool head = header(0);
            if (head && fill_ < kFrame) return false;
            // Followed by a frame, or by a pause. Otherwise one of the two lost or got a
            // byte, unless only the headers of the next frames are damaged and the frame
            // after them is in its place: a byte lost or added here would have moved it.
            Verdict end = Verdict::No;
            for (int k = 0; end == Verdict::No && k < kGridCheck; ++k) end = endsAt(k * kFrame);
            if (end == Verdict::Later) return false;
            if (end == Verdict::Yes) {
                if (head && frame::data::plausible(buf_)) {
                    hand(out);
                    return true;
                }
                discard(kFrame);  // in its place, but no frame the sensor sends
                continue;
            }
            inStep_ = false;
            near_ = head;
            searchFrom_ = 1;
            continue;
        }
        if (near_) {
            const Verdict v = placedNear();
            if (v == Verdict::Later) return false;
            near_ = false;
            if (v == Verdict::Yes) continue;
        }
        if (searchStart() != Verdict::Yes) return false;
    }
}

}  // namespace velmora

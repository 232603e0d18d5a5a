#include "display/trace_outline.h"

#include <limits>

namespace velmora {

TraceOutline::TraceOutline() : cols_(kColumns) { clear(); }

void TraceOutline::clear() {
    for (Column& c : cols_) c = {0, 0, false, true};
    used_ = 0;
    width_ = 1;
}

// Neighbouring columns in pairs: the lower of the two lows, the higher of the highs, and
// which of them came first from the order of the columns, as within one column.
void TraceOutline::widen() {
    for (int k = 0; k < kColumns / 2; ++k) {
        const Column a = cols_[2 * k], b = cols_[2 * k + 1];
        Column m = a;
        if (a.empty) {
            m = b;
        } else if (!b.empty) {
            const bool loFromB = b.lo<a.lo, hiFromB = b.hi> a.hi;
            m.lo = loFromB ? b.lo : a.lo;
            m.hi = hiFromB ? b.hi : a.hi;
            if (loFromB != hiFromB)
                m.hiFirst = loFromB;  // one from each: the first column's came first
            else if (loFromB)
                m.hiFirst = b.hiFirst;
        }
        cols_[k] = m;
    }
    for (int k = kColumns / 2; k < kColumns; ++k) cols_[k] = {0, 0, false, true};
    width_ *= 2;
    used_ = (used_ + 1) / 2;
}

TraceOutline::Change TraceOutline::add(uint16_t x, uint16_t y) {
    bool widened = false;
    while (int(x) >= kColumns * width_) {
        widen();
        widened = true;
    }
    const int k = int(x) / width_;
    Column& c = cols_[k];
    bool changed = true;
    if (c.empty) {
        c = {y, y, false, false};
    } else if (y < c.lo) {
        c.lo = y;
        c.hiFirst = true;  // the new low comes last
    } else if (y > c.hi) {
        c.hi = y;
        c.hiFirst = false;
    } else {
        changed = false;
    }
    const int before = widened ? 0 : used_;
    if (k >= used_) used_ = k + 1;
    if (k >= before) return {before, used_};
    if (widened) return {0, used_};
    return changed ? Change{k, k + 1} : Change{};
}

void TraceOutline::points(int k, double* xs, double* ys) const {
    const Column& c = cols_[k];
    xs[0] = xs[1] = double(k) * width_;
    if (c.empty) {
        xs[0] = xs[1] = ys[0] = ys[1] = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    ys[0] = c.hiFirst ? c.hi : c.lo;
    ys[1] = c.hiFirst ? c.lo : c.hi;
}

}  // namespace velmora

/*
 * Reduces a long run of values to at most twice as many points as there are columns, keeping the
 * lowest and highest of each stretch. build() makes levels of ever larger blocks that store their
 * extremes and which came first, and outline() reads the coarsest level that fits a column. Only
 * the pointer to the values is kept, so they must stay alive, and changed values need a new
 * build().
 */
#include "viewer/envelope.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {

namespace {
constexpr size_t kFirstBlock = 16;
constexpr size_t kGrowth = 4;
}  // namespace

template <class T>
void Envelope<T>::build(const T* v, size_t n) {
    v_ = v;
    n_ = n;
    levels_.clear();
    // The first level from the values, each further one from the level below it.
    size_t block = kFirstBlock;
    // With n 1000 the levels have blocks of 16, 64 and 256, in 63, 16 and 4 entries; 16 values or
    // fewer make none.
    while (block < n) {
        Level l;
        l.block = block;
        const size_t blocks = (n + block - 1) / block;
        l.lo.resize(blocks);
        l.hi.resize(blocks);
        l.hiFirst.resize(blocks);
        const Level* below = levels_.empty() ? nullptr : &levels_.back();
        for (size_t k = 0; k < blocks; ++k) {
            bool hiFirst;
            if (below)
                extremes(k * kGrowth, std::min((k + 1) * kGrowth, below->lo.size()), below,
                         &l.lo[k], &l.hi[k], &hiFirst);
            else
                extremes(k * block, std::min((k + 1) * block, n), nullptr, &l.lo[k], &l.hi[k],
                         &hiFirst);
            l.hiFirst[k] = hiFirst;
        }
        levels_.push_back(std::move(l));
        block *= kGrowth;
    }
}

// Lowest and highest of entries [from, to) of `level` (of the values themselves without one),
// and which of the two comes first.
template <class T>
void Envelope<T>::extremes(size_t from, size_t to, const Level* level, T* lo, T* hi,
                           bool* hiFirst) const {
    // Entry from is read unchecked, so the range must not be empty. The strict comparisons below
    // keep the first of equal extremes.
    size_t atLo = from, atHi = from;
    T l = level ? level->lo[from] : v_[from];
    T h = level ? level->hi[from] : v_[from];
    for (size_t i = from + 1; i < to; ++i) {
        const T a = level ? level->lo[i] : v_[i];
        const T b = level ? level->hi[i] : v_[i];
        if (a < l) l = a, atLo = i;
        if (b > h) h = b, atHi = i;
    }
    *lo = l;
    *hi = h;
    // Within one block the block knows; between blocks, their order.
    if (atLo == atHi)
        *hiFirst = level ? level->hiFirst[atLo] != 0 : false;
    else
        *hiFirst = atHi < atLo;
}

template <class T>
size_t Envelope<T>::outline(double first, double last, int columns, double* xs, double* ys) const {
    // xs and ys need room for 2 * columns entries each. The negated test also turns away NaN.
    if (n_ == 0 || columns < 1 || !(last >= first)) return 0;
    // One entry beyond each edge, so the line runs on out of the picture.
    const double lo = std::floor(first) - 1, hi = std::floor(last) + 2;
    // Clamped before the cast, as a negative double has no size_t value. For 10.3 to 20.7, a is 9
    // and b is 22, which is excluded.
    const size_t a = lo < 0 ? 0 : lo >= double(n_) ? n_ : size_t(lo);
    const size_t b = hi < 0 ? 0 : hi >= double(n_) ? n_ : size_t(hi);
    if (b <= a) return 0;
    const size_t m = b - a;
    size_t out = 0;
    if (m <= size_t(columns) * 2) {
        for (size_t i = a; i < b; ++i) {
            xs[out] = double(i);
            ys[out++] = double(v_[i]);
        }
        return out;
    }
    const double w = double(m) / columns;
    const Level* level = nullptr;
    // Levels run from fine to coarse, so the last fit wins: w 100 picks blocks of 64, w below 16
    // the values themselves.
    for (const Level& l : levels_)
        if (double(l.block) <= w) level = &l;
    const size_t block = level ? level->block : 1;
    const size_t blocks = level ? level->lo.size() : n_;
    size_t start = a / block;
    for (int c = 0; c < columns && start < blocks; ++c) {
        size_t stop;
        if (c == columns - 1) {
            stop = (b + block - 1) / block;
        } else {
            // Counted from a each time, so rounding does not add up: with a 0, w 100 and block 64,
            // the stops are 1, 3, 4.
            stop = (a + size_t(double(c + 1) * w)) / block;
            if (stop <= start) stop = start + 1;
        }
        if (stop > blocks) stop = blocks;
        T l, h;
        bool hiFirst;
        extremes(start, stop, level, &l, &h, &hiFirst);
        const double x = double(start * block);
        xs[out] = x;
        // Two points at one x make a vertical stroke, in the order the extremes occur, so the
        // joins between columns follow the data.
        ys[out++] = double(hiFirst ? h : l);
        xs[out] = x;
        ys[out++] = double(hiFirst ? l : h);
        start = stop;
    }
    return out;
}

template class Envelope<uint16_t>;
template class Envelope<int16_t>;

}  // namespace velmora

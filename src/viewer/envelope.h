// The outline of a long series at the width of a screen: pure code.
//
// A chart a thousand pixels wide cannot show a million values one by one, and drawing them
// all on every zoom step takes far longer than a frame. What the eye needs of each pixel
// column is the lowest and the highest value in it, so a spike of one line stays visible at
// any zoom. The minima and maxima of blocks of 16, 64, 256, ... values are computed once
// when the file is read; an outline then costs a few block lookups per pixel column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

template <class T>
class Envelope {
public:
    // Computes the block levels of `n` values at `v`, which must stay where they are while
    // the envelope is used.
    void build(const T* v, size_t n);

    // The outline of entries [first, last) in `columns` slices: for every slice, a point at
    // its lowest and one at its highest value (in the order they occur), x being the entry
    // index. When the range holds fewer than two entries per slice, the entries themselves.
    // Writes at most 2 * columns + 4 points; returns how many.
    size_t outline(double first, double last, int columns, double* xs, double* ys) const;

    size_t size() const { return n_; }

private:
    struct Level {
        size_t block = 0;  // entries per block
        std::vector<T> lo, hi;
        std::vector<uint8_t> hiFirst;  // the block's highest value comes before its lowest
    };
    void extremes(size_t from, size_t to, const Level* level, T* lo, T* hi, bool* hiFirst) const;

    const T* v_ = nullptr;
    size_t n_ = 0;
    std::vector<Level> levels_;
};

extern template class Envelope<uint16_t>;
extern template class Envelope<int16_t>;

}  // namespace velmora

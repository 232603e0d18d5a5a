// The outline of one recorded signal over the sample counter: pure code.
//
// A recording at hundreds of frames a second for hours cannot keep a point per frame. The
// counter runs from 0 to 65535 and then starts over, so the picture has a fixed width: it
// is cut into columns, and each keeps the lowest and the highest sample that fell into it,
// in the order they came, over every lap. A column is one sample wide at the start; when the
// counter passes the last column, neighbouring columns merge in pairs, as the record-file
// viewer's blocks do, so a spike of one frame stays in its column for good.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

class TraceOutline {
public:
    static constexpr int kColumns = 4096;  // at 65536 samples, 16 a column
    static constexpr int kPointsPerColumn = 2;

    TraceOutline();
    void clear();

    // The columns whose points a sample changed: [first, last); empty when none did. When
    // the columns widened, or the sample went beyond the last column, every column from
    // `first` on.
    struct Change {
        int first = 0, last = 0;
    };
    // Takes sample y at counter value x.
    Change add(uint16_t x, uint16_t y);

    int columns() const { return used_; }  // columns up to the highest sample so far
    int width() const { return width_; }   // samples a column
    // The two points of column c in drawing order: at the column's first sample number,
    // its extreme that came first, then the other; NaN for a column without a sample.
    void points(int c, double* xs, double* ys) const;

private:
    struct Column {
        uint16_t lo, hi;
        bool hiFirst;  // the highest came before the lowest
        bool empty;
    };
    void widen();

    std::vector<Column> cols_;
    int used_ = 0;
    int width_ = 1;
};

}  // namespace velmora

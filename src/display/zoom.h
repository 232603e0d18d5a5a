// The automatic zoom of the colour graphs: the view that holds every taught circle and the
// current point with a margin, both axes of a graph sharing one extent so circles stay
// round. Plain integer arithmetic as the sensor's tools do it: signed 32 bit, truncating.
#pragma once

#include <cstdint>

namespace velmora {

inline constexpr int kZoomMargin = 25;  // around the taught circles and the current point

// A row counts as taught when one of its two colour coordinates is above 10.
bool IsTaughtRow(const uint16_t row[5]);

// Extent of one coordinate over the taught rows: min(w - tol), max(w + tol), swapped when
// no row was taught (which gives 0 .. 10000).
struct ZoomExtent {
    int32_t min, max;
};
ZoomExtent TaughtExtent(const uint16_t rows[][5], int count, int word, int tolWord);

// Span and centre of one axis that must also hold the current value v.
struct ZoomAxis {
    int32_t span, centre;
};
ZoomAxis FitAxis(ZoomExtent e, int32_t v);

// The square view of two axes: each gets centre ± (max(span) / 2 + margin).
struct ZoomView {
    int32_t xMin, xMax, yMin, yMax;
};
ZoomView SquareView(ZoomAxis x, ZoomAxis y);

// The view of the data page's teach graph: words 0 and 1 of the rows with the tolerance
// word tolWord (2 in calculation modes 0 and 1, 3 in modes 2 and 3).
ZoomView TeachGraphView(const uint16_t rows[][5], int count, int tolWord, int32_t x, int32_t y);

// The y range of a chart of interleaved R, G, B history: integer parts of its lowest and
// highest values, 15 below (at least 0) and 15 above.
void ChartRange(const double* values, int count, int32_t* lo, int32_t* hi);

}  // namespace velmora

/*
 * Works out what a graph shows: the extent of the taught circles on each axis is stretched to hold
 * the current point, then the wider axis sets the size of both.
 */
#include "display/zoom.h"

namespace velmora {

bool IsTaughtRow(const uint16_t row[5]) { return row[0] > 10 || row[1] > 10; }

ZoomExtent TaughtExtent(const uint16_t rows[][5], int count, int word, int tolWord) {
    // Start values that the first taught row normally replaces; left alone, they are the wrong way
    // round, which the swap below puts right.
    ZoomExtent e{10000, 0};
    for (int i = 0; i < count; ++i) {
        if (!IsTaughtRow(rows[i])) continue;
        const int32_t w = rows[i][word], tol = rows[i][tolWord];
        if (w - tol < e.min) e.min = w - tol;
        if (w + tol > e.max) e.max = w + tol;
    }
    if (e.max < e.min) {
        const int32_t t = e.min;
        e.min = e.max;
        e.max = t;
    }
    return e;
}

ZoomAxis FitAxis(ZoomExtent e, int32_t v) {
    ZoomAxis a;
    // With an extent of 100 to 300, v = 500 gives span 400 and centre 300; v = 50 gives span 250
    // and centre 175.
    if (v > e.max) {
        a.span = v - e.min;
        a.centre = e.min + a.span / 2;
    } else if (v < e.min) {
        a.span = e.max - v;
        a.centre = v + a.span / 2;
    } else {
        a.span = e.max - e.min;
        a.centre = e.min + a.span / 2;
    }
    return a;
}

ZoomView SquareView(ZoomAxis x, ZoomAxis y) {
    const int32_t half = (x.span > y.span ? x.span : y.span) / 2 + kZoomMargin;
    return {x.centre - half, x.centre + half, y.centre - half, y.centre + half};
}

ZoomView TeachGraphView(const uint16_t rows[][5], int count, int tolWord, int32_t x, int32_t y) {
    return SquareView(FitAxis(TaughtExtent(rows, count, 0, tolWord), x),
                      FitAxis(TaughtExtent(rows, count, 1, tolWord), y));
}

void ChartRange(const double* values, int count, int32_t* lo, int32_t* hi) {
    int32_t l = 4096, h = 0;
    for (int i = 0; i < count; ++i) {
        if (values[i] < l) l = int32_t(values[i]);
        if (values[i] > h) h = int32_t(values[i]);
    }
    // Values from 20.7 to 90.2 give 5 to 105.
    l -= 15;
    *lo = l < 0 ? 0 : l;
    *hi = h + 15;
}

}  // namespace velmora

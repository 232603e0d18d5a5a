/*
 * Turns captured frames into teach values in three separate steps without shared state: column
 * means, the largest deviations from means the caller passes in, and a tolerance picked from typed
 * and measured values.
 */
#include "assist/mean_teach_math.h"

#include <cmath>

namespace velmora {

namespace {
uint16_t saturate(uint64_t v) { return v > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(v); }
}  // namespace

void ColumnMeans(const uint16_t rows[][kCaptureCols], int n, uint16_t mean[kCaptureCols]) {
    for (int c = 0; c < kCaptureCols; ++c) {
        int64_t sum = 0;
        for (int k = 0; k < n; ++k) sum += rows[k][c];
        mean[c] = n > 0 ? uint16_t(sum / n) : 0;
    }
}

MaxDeltas LargestDeviations(const uint16_t rows[][kCaptureCols], int n, uint16_t meanX,
                            uint16_t meanY, uint16_t meanInt, uint16_t calcmode) {
    const bool space = calcmode == 2 || calcmode == 3;
    MaxDeltas m{0, 0};
    for (int k = 0; k < n; ++k) {
        const int64_t dx = int64_t(rows[k][3]) - meanX, dy = int64_t(rows[k][4]) - meanY;
        const int64_t di = rows[k][5] >= meanInt ? rows[k][5] - meanInt : meanInt - rows[k][5];
        if (di > m.intensity) m.intensity = uint16_t(di);
        int64_t q = dx * dx + dy * dy;
        if (space) q += di * di;
        // The sum of squares stays within 34 bits, which a double holds exactly; dx 3 and dy 4
        // give 5, and with di 12 in mode 2 they give 13.
        const uint64_t d = uint64_t(std::sqrt(double(q)));
        if (saturate(d) > m.xy) m.xy = saturate(d);
    }
    return m;
}

uint16_t ChosenTolerance(int source, uint16_t typed, uint16_t deviation, uint16_t current) {
    switch (source) {
        case 0:
            return typed;
        case 1:
            return deviation;
        case 2:
            // Added in 64 bits before the clamp: 65000 + 1000 gives 65535, not the wrapped 464.
            return saturate(uint64_t(typed) + deviation);
        default:
            return current;
    }
}

}  // namespace velmora

// The arithmetic of the mean-value teach: means of the captured frames, their largest
// deviations from the mean, and the tolerance chosen for teaching. Pure code.
//
// Every value is a 16-bit word of the sensor; sums, squares and distances are taken in 64
// bits so the whole 16-bit range is handled (three squared differences of 65535 need 34
// bits), and results that must go back into a word saturate at 65535 instead of wrapping.
#pragma once

#include <cstdint>

namespace velmora {

inline constexpr int kCaptureRows = 100;  // rows of the captured-values table
inline constexpr int kCaptureCols = 6;    // R, G, B, X, Y, INT

// Column means of rows 0..n-1, truncated; all 0 when n is 0.
void ColumnMeans(const uint16_t rows[][kCaptureCols], int n, uint16_t mean[kCaptureCols]);

struct MaxDeltas {
    uint16_t xy;         // largest distance from the mean point: X/Y, or X/Y/INT in modes 2, 3
    uint16_t intensity;  // largest |INT - mean INT|
};
// The largest deviations of rows 0..n-1 (columns 3, 4, 5 = X, Y, INT) from the means.
// Distances are truncated square roots; in calculation modes 2 and 3 the intensity counts
// in the distance too.
MaxDeltas LargestDeviations(const uint16_t rows[][kCaptureCols], int n, uint16_t meanX,
                            uint16_t meanY, uint16_t meanInt, uint16_t calcmode);

// The tolerance to teach by the source ring: 0 the typed value, 1 the deviation, 2 both
// added, 3 (or anything else) the value the row holds now.
uint16_t ChosenTolerance(int source, uint16_t typed, uint16_t deviation, uint16_t current);

}  // namespace velmora

// The arithmetic of the mean-value teach, over the whole 16-bit range.
#include "assist/mean_teach_math.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velmora;

namespace {

using Row = std::array<uint16_t, kCaptureCols>;

MaxDeltas deltas(const std::vector<Row>& rows, uint16_t calcmode) {
    uint16_t table[kCaptureRows][kCaptureCols] = {};
    for (size_t k = 0; k < rows.size(); ++k)
        for (int c = 0; c < kCaptureCols; ++c) table[k][c] = rows[k][c];
    uint16_t mean[kCaptureCols];
    ColumnMeans(table, int(rows.size()), mean);
    return LargestDeviations(table, int(rows.size()), mean[3], mean[4], mean[5], calcmode);
}

TEST(MeanTeachMath, MeansTruncate) {
    uint16_t table[kCaptureRows][kCaptureCols] = {
        {1, 2, 3, 100, 7, 9}, {1, 2, 4, 102, 7, 9}, {2, 2, 4, 105, 7, 9}};
    uint16_t mean[kCaptureCols];
    ColumnMeans(table, 3, mean);
    EXPECT_EQ(std::vector<int>(mean, mean + 6), (std::vector<int>{1, 2, 3, 102, 7, 9}));
    ColumnMeans(table, 0, mean);
    EXPECT_EQ(std::vector<int>(mean, mean + 6), std::vector<int>(6, 0));
    // A hundred rows of 65535: the sum needs more than 16 bits, the mean is 65535 again.
    uint16_t full[kCaptureRows][kCaptureCols];
    for (auto& r : full)
        for (auto& v : r) v = 65535;
    ColumnMeans(full, kCaptureRows, mean);
    EXPECT_EQ(mean[0], 65535);
}

TEST(MeanTeachMath, LargestDeviations) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        uint16_t calcmode;
        uint16_t xy, intensity;
    };
    const Case cases[] = {
        {"three X values, mode 0",
         {{0, 0, 0, 100, 50, 60}, {0, 0, 0, 102, 50, 60}, {0, 0, 0, 105, 50, 60}},
         0,
         3,
         0},
        // The mean is (100, 100, 100); the second row is (103, 100, 104) away by (3, 0, 4).
        {"3-4-5 in X/Y/INT", {{0, 0, 0, 97, 100, 96}, {0, 0, 0, 103, 100, 104}}, 2, 5, 4},
        {"same rows in X/Y", {{0, 0, 0, 97, 100, 96}, {0, 0, 0, 103, 100, 104}}, 0, 3, 4},
        {"sqrt 8 shows as 2", {{0, 0, 0, 98, 98, 0}, {0, 0, 0, 102, 102, 0}}, 1, 2, 0},
        // Spreads over the whole word: 2 * 32768^2 and 3 * 32768^2 do not fit in 32 bits signed.
        {"extremes in X/Y", {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 65535, 65535, 65535}}, 0, 46340, 32768},
        {"extremes in X/Y/INT",
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 65535, 65535, 65535}},
         3,
         56755,
         32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MaxDeltas d = deltas(c.rows, c.calcmode);
        EXPECT_EQ(d.xy, c.xy);
        EXPECT_EQ(d.intensity, c.intensity);
    }
}

TEST(MeanTeachMath, ChosenTolerance) {
    EXPECT_EQ(ChosenTolerance(0, 20, 7, 99), 20);
    EXPECT_EQ(ChosenTolerance(1, 20, 7, 99), 7);
    EXPECT_EQ(ChosenTolerance(2, 20, 7, 99), 27);
    EXPECT_EQ(ChosenTolerance(3, 20, 7, 99), 99);
    // The sum of two large words stays the largest tolerance a word holds, not a small one.
    EXPECT_EQ(ChosenTolerance(2, 65000, 1000, 99), 65535);
}

}  // namespace

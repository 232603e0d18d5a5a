// The white-light arithmetic: means over the frames that came and the factors.
#include "calib/white_light_math.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Frames lost to time-outs add nothing to the sums, and must not count in the divisor.
TEST(RawMeans, DivideByTheFramesThatArrived) {
    RawSums sums;
    for (int i = 0; i < 97; ++i) sums.add(2712, 2388, 3041, 653);
    sums.add(2713, 2389, 3042, 653);  // one frame a count higher: 97 + 1 frames, truncated
    RawMeans m{};
    ASSERT_TRUE(MeansOf(sums, m));
    EXPECT_EQ(sums.frames, 98);
    EXPECT_EQ(m.r, 2712);
    EXPECT_EQ(m.g, 2388);
    EXPECT_EQ(m.b, 3041);
    EXPECT_EQ(m.d, 653);

    RawSums full;
    for (int i = 0; i < 100; ++i) full.add(4095, 4095, 4095, 4095);  // largest sums there are
    ASSERT_TRUE(MeansOf(full, m));
    EXPECT_EQ(m.r, 4095);
    EXPECT_EQ(m.d, 4095);
}

TEST(RawMeans, NoFrameGivesNoMeans) {
    RawMeans m{1, 2, 3, 4};
    EXPECT_FALSE(MeansOf(RawSums{}, m));
    EXPECT_EQ(m.r, 1);
    EXPECT_EQ(m.g, 2);
    EXPECT_EQ(m.b, 3);
    EXPECT_EQ(m.d, 4);
}

}  // namespace

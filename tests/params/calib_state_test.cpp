// The spread of one frame's raw channels, which the calibration page shows and the white-light
// calibration averages.
#include "params/calib_state.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

TEST(RawSpread, IsLargestMinusSmallestWhicheverChannelsTheyAre) {
    struct Case {
        uint16_t r, g, b, spread;
    };
    const Case cases[] = {
        {900, 1200, 1000, 300}, {1200, 900, 1000, 300}, {1000, 900, 1200, 300},
        {4095, 0, 17, 4095},    {77, 77, 77, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RawSpread(c.r, c.g, c.b), c.spread) << c.r << " " << c.g << " " << c.b;
}

}  // namespace

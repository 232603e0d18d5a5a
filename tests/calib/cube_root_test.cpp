// The cube-root table the sensor expects: pow with the double nearest one third, truncated.
#include "calib/cube_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "params/calib_state.h"

using namespace velmora;

namespace {

TEST(CubeRootTable, TellingRowsAreTheSensorsValues) {
    struct Row {
        int i;
        uint16_t entry;
    };
    const Row rows[] = {
        {0, 0},       {1, 2519},    {2, 3174},    {3, 3634},    {4, 3999},    {5, 4308},
        {16, 6349},   {32, 7999},   {64, 10079},  {108, 11999}, {128, 12699}, {238, 15615},
        {251, 15895}, {252, 15916}, {253, 15937}, {254, 15958}, {255, 15979},
    };
    std::fill(std::begin(data3rdRoot), std::end(data3rdRoot), uint16_t(0xFFFF));
    Calc3rdRoot();
    for (const Row& r : rows) EXPECT_EQ(data3rdRoot[r.i], r.entry) << "entry " << r.i;
}

// Against roots taken in long double: every entry is the truncated root but the three
// perfect cubes, which the sensor's table holds one below.
TEST(CubeRootTable, OnlyThePerfectCubesLieOneBelowTheTrueRoot) {
    Calc3rdRoot();
    for (int i = 0; i < k3rdRootWords; ++i) {
        const long double root = std::cbrt(16.0L * i) * 1000.0L;
        const auto exact = uint16_t(root);
        const bool cube = i == 4 || i == 32 || i == 108;
        EXPECT_EQ(data3rdRoot[i], cube ? exact - 1 : exact) << "entry " << i;
    }
}

TEST(CubeRootTable, NineteenChunksOfFourteenAndALastOfFourCarryTheTable) {
    int total = 0;
    for (int k = 0; k < kRootChunks; ++k) {
        EXPECT_EQ(RootChunkCount(k), k < kRootChunks - 1 ? 14 : 4) << "chunk " << k;
        total += RootChunkCount(k);
    }
    EXPECT_EQ(total, k3rdRootWords);
}

}  // namespace

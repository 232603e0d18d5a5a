// ---- the cube-root table -------------------------------------------------------------------
#include "calib/cube_root.h"

#include <cmath>

#include "params/calib_state.h"

namespace velmora {

namespace {
// Not std::cbrt: the sensor expects the table of pow with this exponent, perfect cubes
// one below the exact root included.
constexpr double kThird = 0.3333333333333333;
constexpr int kStep = 16;  // the table covers 0 .. 4080 in steps of 16
}  // namespace

void Calc3rdRoot() {
    for (int i = 0; i < k3rdRootWords; ++i)
        data3rdRoot[i] = uint16_t(std::pow(double(kStep * i), kThird) * 1000.0);
}

int RootChunkCount(int k) {
    const int left = k3rdRootWords - kRootChunkEntries * k;
    return left < kRootChunkEntries ? left : kRootChunkEntries;
}

}  // namespace velmora

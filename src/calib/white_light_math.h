// The arithmetic of the white-light calibration: the means of the raw channels over the frames
// that arrived, and the factors with their limits (the spread of one frame: RawSpread, in
// params/calib_state.h). Pure code; integer
// arithmetic that truncates, as the sensor does.
#pragma once

#include <cstdint>

namespace velmora {

inline constexpr int32_t kCfMin = 750;   // smallest factor a calculation accepts
inline constexpr int32_t kCfMax = 1300;  // largest, both inclusive
inline constexpr int32_t kCfUnity = 1024;

// Sums of the raw channels and of their spread over the frames that arrived.
struct RawSums {
    int32_t r = 0, g = 0, b = 0, d = 0;
    int32_t frames = 0;
    void add(uint16_t rawR, uint16_t rawG, uint16_t rawB, uint16_t spread) {
        r += rawR, g += rawG, b += rawB, d += spread, ++frames;
    }
};

struct RawMeans {
    uint16_t r, g, b, d;
};

// Means over the frames counted in `s`; false when none arrived, and `out` is left alone.
bool MeansOf(const RawSums& s, RawMeans& out);

enum class CfCheck { Passed, DeltaTooHigh, OutOfRange };

// Factor = setvalue * 1024 / mean for each channel (a mean of 0 counts as 1), computed in
// 32 bits. A mean spread above maxdelta fails before any factor is computed; otherwise the
// first factor outside kCfMin..kCfMax fails. `cf` (red, green, blue) is written only when
// all three pass.
CfCheck CalcFactors(uint16_t setvalue, uint16_t maxdelta, const RawMeans& m, uint16_t cf[3]);

}  // namespace velmora

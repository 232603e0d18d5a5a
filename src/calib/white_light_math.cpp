// ---- white-light calibration arithmetic ----------------------------------------------------
#include "calib/white_light_math.h"

namespace velmora {

bool MeansOf(const RawSums& s, RawMeans& out) {
    if (s.frames <= 0) return false;
    out = {uint16_t(s.r / s.frames), uint16_t(s.g / s.frames), uint16_t(s.b / s.frames),
           uint16_t(s.d / s.frames)};
    return true;
}

CfCheck CalcFactors(uint16_t setvalue, uint16_t maxdelta, const RawMeans& m, uint16_t cf[3]) {
    if (m.d > maxdelta) return CfCheck::DeltaTooHigh;
    const uint16_t means[3] = {m.r, m.g, m.b};
    int32_t factor[3];
    for (int c = 0; c < 3; ++c) {
        const int32_t mean = means[c] == 0 ? 1 : means[c];
        // Kept in 32 bits: a dark channel gives factors far beyond 16 bits, which must
        // fail here rather than wrap into the accepted range.
        factor[c] = int32_t(setvalue) * kCfUnity / mean;
        if (factor[c] < kCfMin || factor[c] > kCfMax) return CfCheck::OutOfRange;
    }
    for (int c = 0; c < 3; ++c) cf[c] = uint16_t(factor[c]);
    return CfCheck::Passed;
}

}  // namespace velmora

#include "core/scene.h"

#include <algorithm>

namespace vsim {

const std::array<Reflectance, Scene::kPatches>& Scene::patches() {
    static constexpr std::array<Reflectance, kPatches> kList{{
        {900, 900, 900},  // white
        {820, 160, 130},  // red
        {170, 760, 210},  // green
        {140, 220, 800},  // blue
        {860, 820, 170},  // yellow
        {250, 250, 250},  // dark grey
    }};
    return kList;
}

Reflectance Scene::targetAt(uint64_t tick) const {
    if (isFixed_) return fixed_;
    const auto& p = patches();
    const int idx = int((tick / kPeriod) % kPatches);
    const int k = int(tick % kPeriod);
    if (k < kHold) return p[idx];
    // Linear blend towards the next patch, reaching it at the next hold.
    const Reflectance a = p[idx], b = p[(idx + 1) % kPatches];
    const int t = k - kHold + 1, n = kBlend + 1;
    return {a.r + (b.r - a.r) * t / n, a.g + (b.g - a.g) * t / n, a.b + (b.b - a.b) * t / n};
}

namespace {

// The share of the set LED power that reaches the target in each LED mode, in percent.
int ledModePercent(int mode) {
    switch (mode) {
        case 0:
            return 100;  // DC
        case 1:
            return 90;  // AC: modulated, a little less on average
        case 2:
            return 75;  // PULSE
        default:
            return 0;  // OFF and unknown modes: no light
    }
}

uint64_t mix(uint64_t x) {  // splitmix64 finaliser
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

int isqrt(int v) {
    int r = 0;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

}  // namespace

Channels Scene::rawClean(Reflectance target, const Lighting& light) {
    const int power = std::clamp(light.power1, 0, 1000) + std::clamp(light.power2, 0, 1000);
    const int illum =
        light.transmitter ? std::min(power, 1000) * ledModePercent(light.ledmode) / 100 : 0;
    const int stage = std::clamp(light.gain, 0, 7) + 1;
    const int refl[3] = {target.r, target.g, target.b};
    Channels out{};
    for (int c = 0; c < 3; ++c) {
        const int64_t lit = int64_t(std::clamp(refl[c], 0, 1000)) * illum / 1000;
        const int64_t counts = lit * stage * 3 / 4 * kSensitivity[c] / 1024;
        out[c] = int(std::clamp<int64_t>(kDark[c] + counts, 0, 4095));
    }
    return out;
}

Channels Scene::raw(uint64_t tick, const Lighting& light) const {
    Channels out = rawClean(targetAt(tick), light);
    const int amp = noise_ / isqrt(std::max(1, light.average));
    if (amp == 0) return out;
    for (int c = 0; c < 3; ++c) {
        const uint64_t h = mix(seed_ ^ mix(tick * 4 + uint64_t(c)));
        const int n = int(h % uint64_t(2 * amp + 1)) - amp;
        out[c] = std::clamp(out[c] + n, 0, 4095);
    }
    return out;
}

}  // namespace vsim

// The colour scene in front of the simulated sensor and the receiver that looks at it.
//
// A target is described by its reflectance per channel in per mille (0..1000). The
// default scene cycles through a few patches, one step per measurement, so GO shows
// movement; a fixed colour replaces the cycle on request. Noise is a pure function of the
// seed, the measurement number and the channel, so a given measurement always reads the
// same whatever happened before.
#pragma once

#include <array>
#include <cstdint>

namespace vsim {

struct Reflectance {
    int r = 0, g = 0, b = 0;  // per mille
};

// How the sensor lights and amplifies: taken from the parameter image at each measurement.
struct Lighting {
    int power1 = 0;           // LED 1, 0..1000
    int power2 = 0;           // LED 2, 0..1000
    int ledmode = 0;          // 0 DC, 1 AC, 2 PULSE, 3 OFF
    int gain = 0;             // 0 = AMP1 .. 7 = AMP8 (larger values act as AMP8)
    int average = 1;          // averaging count, reduces the noise
    bool transmitter = true;  // false while an EXT4 trigger input is low
};

using Channels = std::array<int, 3>;

class Scene {
public:
    static constexpr int kPatches = 6;
    static constexpr int kHold = 40;   // measurements a patch is held
    static constexpr int kBlend = 10;  // measurements of the blend to the next patch
    static constexpr int kPeriod = kHold + kBlend;
    static constexpr Channels kDark{12, 15, 9};               // dark level of each channel
    static constexpr Channels kSensitivity{1024, 980, 1060};  // receiver, 1024 = 1.0
    static constexpr int kDefaultNoise = 6;                   // +- counts at averaging 1

    static const std::array<Reflectance, kPatches>& patches();

    void setSeed(uint64_t seed) { seed_ = seed; }
    uint64_t seed() const { return seed_; }
    void setNoise(int amplitude) { noise_ = amplitude < 0 ? 0 : amplitude; }
    int noise() const { return noise_; }
    void setFixed(Reflectance c) { fixed_ = c, isFixed_ = true; }
    void setCycle() { isFixed_ = false; }
    bool isFixed() const { return isFixed_; }
    Reflectance fixedColour() const { return fixed_; }

    // The target seen at measurement number `tick`.
    Reflectance targetAt(uint64_t tick) const;

    // Raw receiver counts 0..4095 for a target under the given lighting, without noise.
    static Channels rawClean(Reflectance target, const Lighting& light);

    // Raw receiver counts of measurement `tick`, with the scene's noise.
    Channels raw(uint64_t tick, const Lighting& light) const;

private:
    uint64_t seed_ = 1;
    int noise_ = kDefaultNoise;
    bool isFixed_ = false;
    Reflectance fixed_{};
};

}  // namespace vsim

// The data frame's words (the answer to order 5, and the frames the sensor sends on its own)
// and the values the sensor can put there. Pure code, shared by the program and the sensor
// simulator.
#pragma once

#include <cstdint>

#include "protocol/frame.h"

namespace frame::data {

// Word positions in the frame; words 0 and 1 are the header.
enum Word : int {
    kRed = 2,  // calibrated red, green and blue: 12-bit values
    kGreen = 3,
    kBlue = 4,
    kX = 5,  // X, Y, INT in calculation modes 0 and 2; s, i, M in modes 1 and 3
    kY = 6,
    kInt = 7,
    kColour = 8,  // teach-table row 0..30, 255 none; in COL5 a 5-bit pattern
    kRawRed = 9,
    kRawGreen = 10,
    kRawBlue = 11,
    kTemp = 12,
    kGroup = 13,    // colour group 0..30, 255 none
    kTrigger = 14,  // nonzero while triggered
    kDeltaC = 15,   // signed distance to the colour hit, -1 none
    kSpare1 = 16,   // spare: the sensor sends 0
    kSpare2 = 17,
};

// The value words run from just after the header to the end of the frame, one each.
inline constexpr int kFirstValue = kRed;
inline constexpr int kLastValue = kSpare2;
inline constexpr int kValueWords = kLastValue - kFirstValue + 1;
static_assert(kFirstValue == 2 && kLastValue == frame::kWords - 1,
              "the value words fill the frame after its two header words");

inline constexpr uint16_t kNone = 255;         // colour number and group of the failure state
inline constexpr uint16_t kChannelMax = 4095;  // red, green and blue are 12-bit values
inline constexpr uint16_t kColourMax = 31;     // rows 0..30; the COL5 pattern 0..31
inline constexpr uint16_t kGroupMax = 30;      // groups 0..30

// Whether the words of a data frame could have come from the sensor: the header's answer
// word, a colour number and a group it can report, channels within 12 bits, and the spare
// words at 0. Word 1 is not looked at: in frames the sensor sends on its own it is the
// sensor's affair. Bytes cut at the wrong place fail this far more often than not; a frame
// that passes is still not placed by this alone.
inline bool plausible(const uint8_t* f) {
    if (getWord(f, 0) != kAnswer) return false;
    const uint16_t colour = getWord(f, kColour), group = getWord(f, kGroup);
    if (colour > kColourMax && colour != kNone) return false;
    if (group > kGroupMax && group != kNone) return false;
    for (int w = kRed; w <= kBlue; ++w)
        if (getWord(f, w) > kChannelMax) return false;
    return getWord(f, kSpare1) == 0 && getWord(f, kSpare2) == 0;
}

}  // namespace frame::data

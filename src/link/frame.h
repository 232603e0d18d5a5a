// The 36-byte frame shared by the program and the sensor: 18 words of 16 bits, each
// sent high byte first. Pure code, used by the link and by the sensor simulator.
#pragma once

#include <cstdint>

namespace frame {

inline constexpr int kWords = 18;       // anzframe
inline constexpr int kBytes = 2 * kWords;
inline constexpr uint16_t kSync = 0x0055;    // word 0 of every request
inline constexpr uint16_t kAnswer = 0x00AA;  // word 0 of every answer except identification

inline void putWord(uint8_t* buf, int word, uint16_t v) {
    buf[2 * word] = uint8_t(v >> 8);
    buf[2 * word + 1] = uint8_t(v & 0xFF);
}
inline uint16_t getWord(const uint8_t* buf, int word) {
    return uint16_t((uint16_t(buf[2 * word]) << 8) | buf[2 * word + 1]);
}

}  // namespace frame

// The 36-byte frame shared by the program and the sensor: 18 words of 16 bits, each
// sent high byte first. Pure code, used by the link and by the sensor simulator.
#pragma once

#include <cstdint>

namespace frame {

inline constexpr int kWords = 18;  // anzframe
inline constexpr int kBytes = 2 * kWords;
inline constexpr uint16_t kSync = 0x0055;    // word 0 of every request
inline constexpr uint16_t kAnswer = 0x00AA;  // word 0 of every answer except identification

// The orders (command codes) of word 1 of a request.
enum Order : uint16_t {
    kWriteHalf = 1,  // general parameters, one half
    kWriteRow = 2,   // one teach-table row
    kReadHalf = 3,
    kReadRow = 4,
    kDataFrame = 5,      // one live data frame
    kStoreEeprom = 6,    // RAM to EEPROM
    kIdentify = 7,       // 36 bytes of text, no header
    kReadEeprom = 8,     // the following reads come from the EEPROM
    kWriteFactors = 30,  // white-light calibration factors
    kWriteOffsets = 31,
    kReadFactors = 32,  // factors and offsets
    kDetectOffsets = 35,
    kAutoSend = 50,    // word 2: 1 on, 0 off
    kRootStart = 180,  // cube-root table, start
    kRootBlock = 182,  // cube-root table, one block
    kBaudRate = 190,
};

inline void putWord(uint8_t* buf, int word, uint16_t v) {
    buf[2 * word] = uint8_t(v >> 8);
    buf[2 * word + 1] = uint8_t(v & 0xFF);
}
inline uint16_t getWord(const uint8_t* buf, int word) {
    return uint16_t((uint16_t(buf[2 * word]) << 8) | buf[2 * word + 1]);
}

}  // namespace frame

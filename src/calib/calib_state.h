// Calibration words that travel to the sensor: white-light factors, offsets and the
// cube-root table.
#pragma once

#include <cstdint>

namespace velmora {

inline constexpr int k3rdRootWords = 256;

extern uint16_t cfrot;        // white-light factor red, 1024 = 1.0
extern uint16_t cfgruen;      // white-light factor green, 1024 = 1.0
extern uint16_t cfblau;       // white-light factor blue, 1024 = 1.0
extern uint16_t redOffset;    // offset of the red channel, raw counts
extern uint16_t greenOffset;  // offset of the green channel, raw counts
extern uint16_t blueOffset;   // offset of the blue channel, raw counts
extern uint16_t data3rdRoot[k3rdRootWords];  // cube-root table written to the sensor

}  // namespace velmora

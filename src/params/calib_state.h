// Calibration words that travel to the sensor (white-light factors, offsets, the cube-root
// table) and the working values of the white-light calibration.
#pragma once

#include <cstdint>

namespace velmora {

inline constexpr int k3rdRootWords = 256;

extern uint16_t cfrot;                       // white-light factor red, 1024 = 1.0
extern uint16_t cfgruen;                     // white-light factor green, 1024 = 1.0
extern uint16_t cfblau;                      // white-light factor blue, 1024 = 1.0
extern uint16_t redOffset;                   // offset of the red channel, raw counts
extern uint16_t greenOffset;                 // offset of the green channel, raw counts
extern uint16_t blueOffset;                  // offset of the blue channel, raw counts
extern uint16_t data3rdRoot[k3rdRootWords];  // cube-root table written to the sensor

extern uint16_t setvalue;  // what every calibrated channel is to read on the white target
extern uint16_t maxdelta;  // largest accepted mean spread of the raw channels
extern uint16_t deltaraw;  // spread (largest - smallest) of the raw channels of the last frame
extern uint16_t meanR;     // mean raw red over the calibration frames that arrived
extern uint16_t meanG;     // mean raw green, as meanR
extern uint16_t meanB;     // mean raw blue, as meanR
extern uint16_t meanD;     // mean of deltaraw over the same frames

// Largest minus smallest of the three raw channels (deltaraw of a frame).
uint16_t RawSpread(uint16_t r, uint16_t g, uint16_t b);

}  // namespace velmora

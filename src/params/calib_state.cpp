// ---- calibration words ---------------------------------------------------------------------
#include "params/calib_state.h"

#include <algorithm>

namespace velmora {

// Holds the calibration words and computes the raw spread; all words start at 0, so the factors
// are not 1.0 (1024) until assigned.
uint16_t cfrot;
uint16_t cfgruen;
uint16_t cfblau;
uint16_t redOffset;
uint16_t greenOffset;
uint16_t blueOffset;
uint16_t data3rdRoot[k3rdRootWords];

// ---- white-light calibration ---------------------------------------------------------------
uint16_t setvalue;
uint16_t maxdelta;
uint16_t deltaraw;
uint16_t meanR;
uint16_t meanG;
uint16_t meanB;
uint16_t meanD;

uint16_t RawSpread(uint16_t r, uint16_t g, uint16_t b) {
    // Channels 500, 620 and 580 give 120; equal channels give 0.
    return uint16_t(std::max({r, g, b}) - std::min({r, g, b}));
}

}  // namespace velmora

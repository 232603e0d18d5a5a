// ---- calibration words ---------------------------------------------------------------------
#include "calib/calib_state.h"

namespace velmora {

uint16_t cfrot;
uint16_t cfgruen;
uint16_t cfblau;
uint16_t redOffset;
uint16_t greenOffset;
uint16_t blueOffset;
// Send3rdRoot refills it before each transfer; the last entry, for 4080, is 15979 and fits the
// word.
uint16_t data3rdRoot[k3rdRootWords];

// ---- white-light calibration ---------------------------------------------------------------
uint16_t setvalue;
uint16_t maxdelta;
uint16_t deltaraw;
// CalcCF stores these four means before SetCF computes the factors from them.
uint16_t meanR;
uint16_t meanG;
uint16_t meanB;
uint16_t meanD;

}  // namespace velmora

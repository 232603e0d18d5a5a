// ---- parameter block and data frame words ------------------------------------------------
#include "params/block.h"

namespace velmora {

uint16_t pp[kParaBlockWords];
uint16_t databuf[kDataBufWords];

}  // namespace velmora

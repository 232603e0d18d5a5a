// ---- parameter block and data frame words ------------------------------------------------
#include "params/block.h"

uint16_t pp[kParaBlockWords];
uint16_t databuf[kDataBufWords];

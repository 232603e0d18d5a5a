// The parameter block and the data frame words: the images of the sensor's parameters and
// of its last data frame as they travel over the link.
#pragma once

#include <cstdint>

#include "protocol/param_layout.h"

namespace velmora {

inline constexpr int kParaBlockWords = layout::kParamWords;  // anzpara
inline constexpr int kDataBufWords = 18;                     // anzframe

extern uint16_t pp[kParaBlockWords];     // parameter block: 30 general words, then 7 per row
extern uint16_t databuf[kDataBufWords];  // words of the last data frame, header included

}  // namespace velmora

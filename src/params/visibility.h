// Which live displays and graphs the data page shows for the selected signal source.
#pragma once

#include <cstdint>

namespace velmora {

extern uint16_t source;  // selected source of the data page, 0..3 (copy of DATAP_SOURCE)

// Reads DATAP_SOURCE into `source` and shows the displays and graphs of that source.
void DispVis();

}  // namespace velmora

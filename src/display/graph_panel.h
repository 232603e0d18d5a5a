// GRAPHP: the recorded-signal graphs. Seven graphs (red, green, blue, X, Y, INT,
// temperature), each drawn one segment per stored frame; a ring shows one of them.
#pragma once

#include <cstdint>

namespace velmora {

extern uint16_t graphcnt;   // x of the next point; wraps from 65535 to 0
extern uint16_t bufcnt[2];  // x of the previous and the current point
extern uint16_t bufr[2], bufg[2], bufb[2], bufx[2], bufy[2], bufint[2],
    buftemp[2];  // previous, current

// Clears the seven graphs and restarts the sample counter.
void InitPanelGraph();
// Adds the current frame to the seven graphs and their displays.
void SetPanelGraphData();
// Shows the graph of the signal selected on GRAPHP_SIGNAL (anything outside 0..6: red).
void SetGraphVisible();

}  // namespace velmora

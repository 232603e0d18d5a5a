// The live data loop of the data page: frames back to back onto every page that shows them.
#pragma once

namespace velmora {

// Requests frames back to back while poll is 1; each good one goes into the frame
// variables, onto the calibration page, the data page and the graphs.
void GetData();

}  // namespace velmora

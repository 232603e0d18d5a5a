// The guard of the single-threaded exchanges: controls that start one are dimmed while
// another runs.
#pragma once

namespace velmora {

// Dims (1) or undims (0) every control that starts a sensor exchange, then processes
// events so that the change shows at once. STOP and the tab buttons are never dimmed.
void SetButtonsDimmed(int dimmed);

}  // namespace velmora

// Guards of the single-threaded exchanges, and the refresh after new parameters.
#pragma once

namespace velmora {

// Dims (1) or undims (0) every control that starts a sensor exchange, then processes
// events so that the change shows at once. STOP and the tab buttons are never dimmed.
void SetButtonsDimmed(int dimmed);
// Refreshes every mode-dependent control after parameters were read from the sensor or a file.
void InitPanelCtrlAttr();

}  // namespace velmora

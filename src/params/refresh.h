// The refresh of every mode-dependent control after new parameters.
#pragma once

namespace velmora {

// Refreshes every mode-dependent control after parameters were read from the sensor or a file.
void InitPanelCtrlAttr();

}  // namespace velmora

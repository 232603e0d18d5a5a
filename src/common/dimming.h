// The guard of the single-threaded exchanges: controls that start one are dimmed while
// another runs.
#pragma once

namespace velmora {

// Dims (1) or undims (0) every control that starts a sensor exchange, then processes
// events so that the change shows at once. STOP and the tab buttons are never dimmed.
// The calls pair up: the controls come back only with the 0 that matches the first 1, so an
// inner operation cannot undim the controls of the one around it.
void SetButtonsDimmed(int dimmed);

// True while an operation that talks to the sensor runs (between SetButtonsDimmed(1) and
// its 0). The window stays alive inside it, so a control that is not dimmed can still be
// pressed: one that would start an exchange refuses then.
bool ExchangeRunning();
// For a control that would start an exchange: true, after telling the operator that the
// sensor is busy, while another operation runs; false when the control may go ahead.
bool RefuseWhileExchangeRuns();

}  // namespace velmora

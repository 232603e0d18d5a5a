// The question before a calculation-mode change: it converts the taught rows between the
// two families of modes and sends every page value to the sensor's RAM at once.
#pragma once

#include <cstdint>

namespace velmora {

// Asks in an "ATTENTION!" pop-up, naming the rows the change converts and the page values
// not sent yet that go along; true when the operator goes on.
bool ConfirmCalcModeChange(uint16_t oldMode, uint16_t newMode);

}  // namespace velmora

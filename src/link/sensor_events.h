// Who else hears what the window's sensor said: each good data frame of the live loop, the
// parameter set after it was read from or written to the sensor, and the identification at
// a connection. The program installs its listeners once at start-up (the plant publisher,
// app/publish_window.h); without them nothing is told. Listeners run on the GUI thread,
// inside the live loop's frame cycle: they must not wait.
#pragma once

#include <cstdint>

namespace velmora {

struct SensorEvents {
    void (*frame)() = nullptr;  // the frame is in the data variables (dataR .. dataTemp)
    void (*parameters)(const uint16_t* words, int count, const char* target) = nullptr;
    void (*identified)(const char* identification) = nullptr;
};
void SetSensorEvents(const SensorEvents& events);
// Those installed, for one who listens beside them (a benchmark's clock).
SensorEvents InstalledSensorEvents();

// Called by the window's routines.
void TellFrame();
// The set in the parameter variables, of `target` (RAM or EEPROM).
void TellParameters();
// The identification in `version`.
void TellIdentified();

}  // namespace velmora

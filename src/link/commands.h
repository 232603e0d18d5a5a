// What the window says to the sensor: identification, writing and reading all parameters
// from and to the panels. The exchanges themselves are in sensor_commands.h; the live data
// loop is display/live_loop.h.
#pragma once

#include "link/sensor_commands.h"
#include "params/unsent_edits.h"

namespace velmora {

// Identification and full parameter read after a connection; on success ACCEPT and
// CHANGE BAUDRATE of the interface page become usable. With Keep the read only tells the
// program what the sensor holds; the pages and the variables keep the operator's values.
void CheckComLine(UnsentEdits edits = UnsentEdits::Discard);
// Writes all parameters from the panels to the sensor (WriteParameterSet). The outcome is
// left in comecho; a write that stopped after the sensor had taken part of it says where it
// stopped.
void SendPara();
// Reads all parameters from the sensor (ReadParameterSet) into the variables, and on
// success into the panels. Outcome in comecho.
void GetPara();
// Reads all parameters from the sensor only to know what it holds (the image the pages are
// compared with); pages and variables stay as they are. Outcome in comecho.
void ReadSensorSetOnly();

}  // namespace velmora

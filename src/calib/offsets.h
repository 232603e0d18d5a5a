// Offset calibration, behind the service password: the sensor measures its dark offsets
// itself; the operator may edit them and write them back. Reading them is GetCF's.
#pragma once

namespace velmora {

// Asks the sensor to detect its offsets and shows them in the edit fields and the displays.
void CalcOffset();
// Writes the offsets of the edit fields to the sensor; the outcome is in comecho.
void SendOffset();

}  // namespace velmora

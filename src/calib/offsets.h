// Offset calibration, behind the service password: the sensor measures its dark offsets
// itself; the operator may edit them and write them back. Reading them is GetCF's.
#pragma once

namespace velmora {

// Asks the sensor to detect its offsets and shows them in the edit fields and the displays.
void CalcOffset();
// Writes the offsets of the edit fields to the sensor; the outcome is in comecho.
void SendOffset();

// Shows redOffset, greenOffset and blueOffset in the three edit fields as the sensor's own
// (read or detected).
void ShowOffsetFields();
// The operator changed the offset edit field `control`.
void OffsetFieldTyped(int control);
// At start-up: the edit fields hold no offset of the sensor yet.
void ForgetOffsetFields();
// True when SEND may write the edit fields: each holds an offset the sensor gave or the
// operator typed since the last connection attempt, or else the operator confirms the three
// values.
bool ConfirmOffsetsToSend();

}  // namespace velmora

// What the program says to the sensor: identification, writing and reading all parameters,
// the live data loop and switching the sensor's automatic sending off.
#pragma once

namespace velmora {

extern char version[40];  // identification text: bytes 0..35 from the sensor, 36..39 stay 0

// Identification and full parameter read after a connection; on success ACCEPT and
// CHANGE BAUDRATE of the interface page become usable.
void CheckComLine();
// Writes all parameters from the panels to the sensor: two halves of general parameters,
// then the 31 teach-table rows, each echo-tested; with target EEPROM the sensor then stores
// them and we give it 0.5 s. The outcome is left in comecho.
void SendPara();
// Reads all parameters from the sensor (from its EEPROM after order 8 when that is the
// target) into the variables, and on success into the panels. Outcome in comecho.
void GetPara();
// One read exchange for order 3 or 4 whose request is already in szWriteBuf.
void Befehl3plus4();
// The live data loop: requests frames back to back while poll is 1.
void GetData();
// Tells the sensor to stop sending frames by itself (no answer follows).
void StopAutoSend();

// Waits `seconds` with the window alive: events are handled as they come, without spinning.
void PauseProcessingEvents(double seconds);

}  // namespace velmora

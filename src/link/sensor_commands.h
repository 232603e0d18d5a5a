// What the program says to the sensor, without panels: identification, reading and writing
// the whole parameter set (pp and the variables), and switching automatic sending off. A
// failed exchange runs ReactToFailedExchange and leaves comecho 0.
#pragma once

#include <cstdint>

namespace velmora {

extern char version[40];  // identification text: bytes 0..35 from the sensor, 36..39 stay 0

// Tells the sensor to stop sending frames by itself (no answer follows).
void StopAutoSend();
// Switches automatic sending off, waits 0.1 s, then asks for the identification (5 s over
// TCP, 3 s over RS-232) and keeps it in `version`. False when no answer came.
bool IdentifySensor();
// One read exchange for order 3 or 4 whose request is already in szWriteBuf: the answer
// must be of that order, half or row; its words go to pp and the variables.
void Befehl3plus4();
// Reads all parameters into pp and the variables: from the sensor's EEPROM after order 8
// when `target` is EEPROM, else from RAM; both halves, then the rows until one fails.
// True when every row was read (comecho 1).
bool ReadParameterSet();
// Writes pp to the sensor: two halves of general parameters, then the teach-table rows,
// each echo-tested; with target EEPROM the sensor then stores them and gets 0.5 s. Ends at
// the first failed exchange. Outcome in comecho; returns the number of exchanges echoed
// (2 + 31, and the store, when all were), which tells how far a failed write came.
int WriteParameterSet();

// Told after every exchange of ReadParameterSet and WriteParameterSet how many of how
// many are done (33, or 34 with the EEPROM's). None unless one is set.
using TransferProgress = void (*)(int done, int total);
void SetTransferProgress(TransferProgress progress);

}  // namespace velmora

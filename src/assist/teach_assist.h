// The teach assistants: the mean-value teach (TEACHP1), which teaches the mean of up to 100
// captured frames with tolerances from their spread, and the recorded-value teach (TEACHP2),
// which records up to 60,000 frames as dots and teaches the one picked with a cursor.
#pragma once

#include <cstdint>

namespace velmora {

// ---- mean-value teach ----------------------------------------------------------------------
extern uint16_t meanr, meang, meanb;    // means of the captured R, G, B
extern uint16_t meanx, meany, meanint;  // means of the captured X, Y, INT (s, i, M)

// Appends the last decoded frame as a row (at most 100; the 100th is then overwritten).
void CaptureFrame();
// Removes the last row.
void UndoCapture();
// Clears both tables, the counter and the deviations.
void ResetTeachMeanPanelTable();
// Means of the captured rows, then the deviations.
void CalcMeanValues();
// The largest chromaticity and intensity deviations of the captured rows from the means.
void CalcMaxDelta();
// Writes the means and the chosen tolerances into the selected teach-table row.
void TeachToTable();

// ---- recorded-value teach ------------------------------------------------------------------
inline constexpr int kTP2Entries = 60000;
extern double xyibuf[kTP2Entries][3];  // X, Y, INT of each recorded frame, oldest first

// The recording loop: frames back to back until STOP, a time-out or a full buffer.
void GetDataTP2();
// One decoded frame: shown, plotted in the three graphs and stored.
void SetTP2Data();
// After the cursor of graph 0 (X/Y), 1 (X/INT) or 2 (Y/INT) moved: the oldest entry at that
// point is shown and all three cursors go to it.
void SetCursorTP2(int32_t graph);
// Writes the shown entry into the selected teach-table row with default tolerances.
void TeachDataToTP2();

}  // namespace velmora

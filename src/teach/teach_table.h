// The colour teach table page: teaching the live values into a row, drawing all taught
// colours, resetting the table, and converting the rows when the calculation mode changes
// family.
#pragma once

namespace velmora {

// Writes the values shown on the data page into grid row "No.:" + 1 with the default
// tolerances of the evaluation mode; advances "No.:" with auto-increment; with automatic
// indicator colours gives the row the measured colour in all four tables.
void TeachDataTo();
// Ends a running live loop and draws every row's tolerance circles on the colour plane.
void ApplyFromAll();
// Sets all teach values of the grid to 1 and the three row selectors to 0; removes the plots.
void ResetTable();
// After a calculation-mode change: reads the panels and converts every row to the new
// mode's meaning, in the variables and the grid alike.
void SortTableTolerance();

}  // namespace velmora

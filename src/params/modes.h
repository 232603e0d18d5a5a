// Mode routines: keep every page consistent with the chosen LED, evaluation, calculation,
// external-teach, trigger and colour-group modes. Each first reads the controls it depends
// on into their variables.
#pragma once

#include <cstdint>

namespace velmora {

// Takes the calculation mode from its ring on the parameter page into paraCalcmode: every
// routine that works in the mode the page shows calls this first.
void RefreshCalcMode();

void InitPowerMode();    // power sliders by LED mode
void InitEvalMode();     // evaluation-mode visibility and dimming; ends with SetDispNames
void InitCalcMode();     // teach-table labels, source items and the 3-sides view
void SetDispNames();     // labels, colours and axis ranges of the live displays
void InitExteach();      // trigger ring items by external-teach mode
void InitTrigger();      // external-teach control and trigger LED by trigger mode
void InitColorGroups();  // group displays by the colour-group switch
void InitMaxVecNo();     // row label colours and the two output warnings
// Labels, ring items, dimming and visibility of both teach assistants' panels for the current
// calculation mode (paraCalcmode) and the evaluation mode on the parameter page.
void InitTeachPanel();

// The teach table's label of column 1..5 in calculation mode `calcmode` ("CTO", "TOL").
const char* TeachColumnName(uint16_t calcmode, int column);

// The pop-up telling that the direct output modes know only groups 0..4.
void ShowGroupWarning();

}  // namespace velmora

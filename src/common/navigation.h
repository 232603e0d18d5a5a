// Switching the settings pages (tabs) and the display pages of the main window.
#pragma once

namespace velmora {

// Shows settings page 1..8 (INTERFACEP, PARAP1, TTP, PARAP2, RECP, CALIBP1, TAP, CALIBP2)
// and marks its tab button; any other value hides every page.
void ShowChildPanelTab(int page);
// Shows display page 1..4 (DATAP, GRAPHP, TEACHP1, TEACHP2); any other value hides all.
void ShowChildPanelDisp(int page);

}  // namespace velmora

// Moving the parameters between the parameter pages (and the teach table) and the
// parameter variables.
#pragma once

namespace velmora {

// Every parameter control, the group and hold tables and the teach table into the variables.
void GetPanelValues();
// The reverse: every variable into its control and table cell.
void SetPanelValues();

}  // namespace velmora

// Callbacks of the data page and of the big colour-number and group windows. Help texts on a
// right click come from the panel tables; these callbacks carry only the actions.
#include "common/bindings.h"
#include "common/dimming.h"
#include "common/globals.h"
#include "display/graphs.h"
#include "display/live_loop.h"
#include "params/panel_values.h"
#include "params/visibility.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

// GO on the main panel: the live loop until STOP.
int CBF_ButtonGo(int, int, int event) {
    if (event != ui::EventCommit) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    SetButtonsDimmed(1);
    GetPanelValues();
    InitGraphs();  // the static plots as the teach table stands now
    GetData();
    SetButtonsDimmed(0);
    return 0;
}

int CBF_SelectSource(int, int, int event) {
    if (event == ui::EventCommit) DispVis();
    return 0;
}

// A double click opens the big window; it stays a window of its own until it is closed.
int CBF_DispCOL(int, int, int event) {
    if (event == ui::EventLeftDoubleClick) ui::showPanel(colbigpanel);
    return 0;
}

int CBF_DispGroup(int, int, int event) {
    if (event == ui::EventLeftDoubleClick) ui::showPanel(grpbigpanel);
    return 0;
}

// A right click anywhere on a big window, or its close box, puts it away again.
int CBF_COLBIGP(int panel, int event) {
    if (event == ui::EventRightClick || event == ui::EventClose) ui::hidePanel(panel);
    return 0;
}

int CBF_GRPBIGP(int panel, int event) {
    if (event == ui::EventRightClick || event == ui::EventClose) ui::hidePanel(panel);
    return 0;
}

// Displays and graphs whose only reaction is their help text.
int CBF_DisplayHelpOnly(int, int, int) { return 0; }

void BindDisplayCallbacks() {
    static const ui::CallbackBinding kControls[] = {
        {"CBF_ButtonGo", CBF_ButtonGo},
        {"CBF_SelectSource", CBF_SelectSource},
        {"CBF_DispCOL", CBF_DispCOL},
        {"CBF_DispGroup", CBF_DispGroup},
        {"CBF_DispX", CBF_DisplayHelpOnly},
        {"CBF_DispY", CBF_DisplayHelpOnly},
        {"CBF_DispINT", CBF_DisplayHelpOnly},
        {"CBF_DispRGB", CBF_DisplayHelpOnly},
        {"CBF_DispRED", CBF_DisplayHelpOnly},
        {"CBF_DispGREEN", CBF_DisplayHelpOnly},
        {"CBF_DispBLUE", CBF_DisplayHelpOnly},
        {"CBF_DispDeltaC", CBF_DisplayHelpOnly},
        {"CBF_DispTemp", CBF_DisplayHelpOnly},
        {"CBF_DispStatus", CBF_DisplayHelpOnly},
        {"CBF_GraphRGB", CBF_DisplayHelpOnly},
        {"CBF_GraphData1", CBF_DisplayHelpOnly},
        {"CBF_GraphData2", CBF_DisplayHelpOnly},
    };
    static const ui::PanelCallbackBinding kPanels[] = {
        {"CBF_COLBIGP", CBF_COLBIGP},
        {"CBF_GRPBIGP", CBF_GRPBIGP},
    };
    ui::bindCallbacks(kControls, int(sizeof kControls / sizeof kControls[0]));
    ui::bindPanelCallbacks(kPanels, int(sizeof kPanels / sizeof kPanels[0]));
}

}  // namespace velmora

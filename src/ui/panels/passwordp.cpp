// PASSWORDP: the modal pop-up that guards the offset calibration page.
#include "ui/paneldef.h"
#include "ui/panels/ids.h"

namespace {

const ui::ControlDef kControls[] = {
    // A plain string until start-up turns it into a masked password entry.
    CTL(PASSWORDP_PASSWORD, String, "PASSWORD", 36, 20, 200, 24).cb("CBF_StringEnterPW"),
};

}  // namespace

namespace ui {

extern const PanelDef kPasswordpDef = {
    PASSWORDP, "PASSWORDP",     "PASSWORD", 240,
    80,        "CBF_PASSWORDP", kControls,  int(sizeof kControls / sizeof kControls[0]),
    true,
};

}  // namespace ui

// GRPBIGP: a small window of its own repeating the detected colour group in large digits,
// for reading from a distance. Opened by a double click on the data page's GRP display.
#include "ui/paneldef.h"
#include "ui/panels/ids.h"

namespace {

const ui::ControlDef kControls[] = {
    CTL(GRPBIGP_ID, StringDisplay, "", 8, 10, 340, 24).txt("").grows(ui::StretchX),
    CTL(GRPBIGP_GROUP, NumericDisplay, "GRP", 56, 10, 340, 150)
        .font(90)
        .noNumberAtStart()
        .grows(ui::GrowXY | ui::ScaleText),
};

}  // namespace

namespace ui {

extern const PanelDef kGrpbigpDef = {
    GRPBIGP, "GRPBIGP",     "GROUP",   360,
    220,     "CBF_GRPBIGP", kControls, int(sizeof kControls / sizeof kControls[0]),
    true,    GrowXY,
};

}  // namespace ui

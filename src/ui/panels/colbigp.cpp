// COLBIGP: a small window of its own repeating the detected colour number in large digits,
// for reading from a distance. Opened by a double click on the data page's C-No: display.
#include "ui/paneldef.h"
#include "ui/panels/ids.h"

namespace {

const ui::ControlDef kControls[] = {
    CTL(COLBIGP_ID, StringDisplay, "", 8, 10, 340, 24).txt("").grows(ui::StretchX),
    CTL(COLBIGP_COLNO, NumericDisplay, "C-No:", 56, 10, 340, 150)
        .font(90)
        .noNumberAtStart()
        .grows(ui::GrowXY | ui::ScaleText),
};

}  // namespace

namespace ui {

extern const PanelDef kColbigpDef = {
    COLBIGP, "COLBIGP",     "COLOR No.", 360,
    220,     "CBF_COLBIGP", kControls,   int(sizeof kControls / sizeof kControls[0]),
    true,    GrowXY,
};

}  // namespace ui

// The set of panels that makes up the user-interface file.
#include "ui/paneldef.h"

namespace ui {

// Gathers the panel definitions from their separate source files into one fixed table, reachable
// by index or by resource number. A new panel needs both a declaration here and an entry in the
// table.
extern const PanelDef kCalibp1Def, kCalibp2Def, kColbigpDef, kDatapDef, kGraphpDef, kGrpbigpDef,
    kInterfacepDef, kMainpDef, kP3sidesviewDef, kParap1Def, kParap2Def, kPasswordpDef, kRecpDef,
    kTapDef, kTeachp1Def, kTeachp2Def, kTtpDef;

namespace {
const PanelDef* const kPanels[] = {
    &kCalibp1Def,    &kCalibp2Def, &kColbigpDef,     &kDatapDef,   &kGraphpDef, &kGrpbigpDef,
    &kInterfacepDef, &kMainpDef,   &kP3sidesviewDef, &kParap1Def,  &kParap2Def, &kPasswordpDef,
    &kRecpDef,       &kTapDef,     &kTeachp1Def,     &kTeachp2Def, &kTtpDef,
};
}  // namespace

int panelDefCount() { return int(sizeof kPanels / sizeof kPanels[0]); }
// Valid indexes are 0 to 16; others, negative ones included, give nullptr.
const PanelDef* panelDefAt(int index) {
    return index >= 0 && index < panelDefCount() ? kPanels[index] : nullptr;
}
// Searches in table order and returns nullptr without a match.
const PanelDef* findPanelDef(int resource) {
    for (const PanelDef* p : kPanels)
        if (p->resource == resource) return p;
    return nullptr;
}

}  // namespace ui

/*
 * Switches the data page between four signal sources by showing one set of bars, values and graphs
 * and hiding the others. The selector is stored in `source` before its range check, so a value
 * outside 0 to 3 is recorded but leaves the displays as they are. For source 3, RefreshCalcMode
 * runs before paraCalcmode is tested, and a three-coordinate mode also opens the p3sidesview
 * panel.
 */
#include "params/visibility.h"

#include "common/globals.h"
#include "params/modes.h"
#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

uint16_t source;

void DispVis() {
    int s = ui::intValue(DATAP_SOURCE);
    source = uint16_t(s);
    if (s < 0 || s > 3) return;
    if (s == 3) {
        RefreshCalcMode();
        if (paraCalcmode == kCalcXyzInt || paraCalcmode == kCalcSiMSpace)
            ui::showPanel(p3sidesview);
    }
    const bool bars = s == 0;
    for (int c : {DATAP_BAR_RED, DATAP_BAR_GREEN, DATAP_BAR_BLUE}) ui::setVisible(c, bars);
    for (int c : {DATAP_X, DATAP_Y, DATAP_INT}) ui::setVisible(c, !bars);
    ui::setVisible(DATAP_CHART_RGB, s == 0);
    ui::setVisible(DATAP_GRAPH_XY, s == 1);
    ui::setVisible(DATAP_CHART_INT, s == 2);
    ui::setVisible(DATAP_GRAPH_TEACH, s == 3);
    ui::setVisible(DATAP_GRAPH_INTBAND, s == 3);
}

}  // namespace velmora

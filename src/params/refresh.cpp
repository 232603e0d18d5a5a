/*
 * Brings the mode-dependent controls into line with new parameters by running the mode routines in
 * turn, the teach panels last.
 */
#include "params/refresh.h"

#include "params/modes.h"
#include "params/visibility.h"

namespace velmora {

void InitPanelCtrlAttr() {
    InitPowerMode();
    InitEvalMode();
    InitCalcMode();
    InitExteach();
    InitTrigger();
    InitColorGroups();
    InitMaxVecNo();
    DispVis();
    InitTeachPanel();
}

}  // namespace velmora

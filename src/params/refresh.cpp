#include "params/refresh.h"

#include "assist/teach_assist.h"
#include "display/visibility.h"
#include "params/modes.h"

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

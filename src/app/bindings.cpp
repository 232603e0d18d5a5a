/*
 * Runs twelve binders in a fixed order, one per subsystem; callbacks added to one of those binders
 * need no change here.
 */
#include "common/bindings.h"

namespace velmora {

void BindProgramCallbacks() {
    BindShellCallbacks();
    BindNavigationCallbacks();
    BindLinkCallbacks();
    BindParamCallbacks();
    BindDisplayCallbacks();
    BindGraphPanelCallbacks();
    BindSidesViewCallbacks();
    BindTeachCallbacks();
    BindRecorderCallbacks();
    BindAssistCallbacks();
    BindCalibCallbacks();
    BindViewerCallbacks();
}

}  // namespace velmora

#include "app/bindings.h"

void BindProgramCallbacks() {
    BindShellCallbacks();
    BindNavigationCallbacks();
    BindLinkCallbacks();
    BindParamCallbacks();
    BindDisplayCallbacks();
}

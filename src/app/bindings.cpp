#include "app/bindings.h"

namespace velmora {

void BindProgramCallbacks() {
    BindShellCallbacks();
    BindNavigationCallbacks();
    BindLinkCallbacks();
    BindParamCallbacks();
    BindDisplayCallbacks();
}

}  // namespace velmora

// Attaching every subsystem's callbacks to the names the panel tables use.
#pragma once

namespace velmora {

void BindProgramCallbacks();

}  // namespace velmora

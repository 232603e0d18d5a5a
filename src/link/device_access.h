// What the system says about a device file and the user we run as: the facts behind the
// explanation of a failed opening (open_failure.h).
#pragma once

#include "link/open_failure.h"

namespace comlink {

// Fills in everything of `f` but device and reason from the device file `path` and this
// process's effective user and groups; whether another opener holds the line in exclusive
// mode is asked of the line itself. Leaves f->examined false when the file cannot be
// examined (it is gone).
void ExamineDevice(const char* path, velmora::OpenFailureFacts* f);

}  // namespace comlink

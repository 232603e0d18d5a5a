// The exchanges as the window makes them: link_exchange.h, with the window's reaction to a
// missing or wrong answer.
#pragma once

#include "link/link_exchange.h"

namespace velmora {

// The window's reaction to a missing or wrong answer (installed as the exchanges' failure
// reaction): poll = 0, comecho = 0, "TIMEOUT" in both status displays (or that the link is
// closed), the data page stale, and the interface tab in front.
void SetPopupTimeout();

}  // namespace velmora

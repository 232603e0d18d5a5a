// The read step of the calibration requests. The other steps
// (flushing a serial line, echo-tested writes) are the link's (link/exchange.h).
#pragma once

#include "link/exchange.h"

namespace velmora {

// Sends the request in szWriteBuf and waits up to 3.0 s for the whole 36-byte answer, which
// is then in szReadBuf. False when it did not come or is not the answer to this order
// (word 0 the answer word, word 1 the order); the time-out reaction has run then.
bool RequestAnswer();

}  // namespace velmora

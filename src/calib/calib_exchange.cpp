// ---- exchange steps of the calibration requests --------------------------------------------
#include "calib/calib_exchange.h"

#include "link/exchange.h"

namespace velmora {

bool RequestAnswer() {
    // The serial queues are flushed once before a series of these, not before each.
    if (ExchangeFrame(kAnswerLimit, kTcpWriteTimeoutMs, SerialQueues::Keep)) return true;
    SetPopupTimeout();
    return false;
}

}  // namespace velmora

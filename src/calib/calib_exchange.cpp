// ---- exchange steps of the calibration requests --------------------------------------------
#include "calib/calib_exchange.h"

#include "link/exchange.h"
#include "link/state.h"
#include "link/trace.h"
#include "protocol/frame.h"

namespace velmora {

bool RequestAnswer() {
    // The serial queues are flushed once before a series of these, not before each.
    if (!ExchangeFrame(kAnswerLimit, kTcpWriteTimeoutMs, SerialQueues::Keep)) {
        SetPopupTimeout();
        return false;
    }
    // A late answer to an earlier request, or bytes from elsewhere, would land in the
    // factor or offset fields and from there in the sensor's EEPROM: only the answer word
    // and the order asked for make it this request's answer.
    if (frame::getWord(szReadBuf, 0) != frame::kAnswer ||
        frame::getWord(szReadBuf, 1) != frame::getWord(szWriteBuf, 1)) {
        if (traceOn) TraceEvent("BAD-ANSWER", "not the answer to the order asked for");
        SetPopupTimeout();
        return false;
    }
    return true;
}

}  // namespace velmora

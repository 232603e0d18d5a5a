// ---- exchange steps of the calibration requests --------------------------------------------
#include "calib/calib_exchange.h"

#include "link/exchange.h"
#include "link/frame.h"
#include "link/state.h"

namespace velmora {

namespace {
constexpr int kProtocolSerial = 0;
bool overSerial() {
    return comprotocol == kProtocolSerial;
}
}  // namespace

void FlushIfSerial() {
    if (overSerial()) FlushComQueues();
}

void SendCheckingEcho(int32_t len) {
    SendRequest(kTcpWriteTimeoutMs);
    CheckEcho(len);
}

bool RequestAnswer() {
    // Over TCP the receive callback counts bytesToRead down, so it is set before sending.
    if (!overSerial()) bytesToRead = dataSize = frame::kBytes;
    SendRequest(kTcpWriteTimeoutMs);
    WaitForAnswer(kAnswerLimit);
    if (bytesToRead == 0) return true;
    SetPopupTimeout();
    return false;
}

}  // namespace velmora

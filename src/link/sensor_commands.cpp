// ---- identification, parameter read and write, automatic sending off ----------------------
#include "link/sensor_commands.h"

#include <cstring>

#include "common/globals.h"
#include "events/wait.h"
#include "link/ident_text.h"
#include "link/link_exchange.h"
#include "link/request.h"
#include "link/state.h"
#include "link/trace.h"
#include "params/variables.h"
#include "protocol/frame.h"

namespace velmora {

char version[40];

namespace {

constexpr double kIdentPause = 0.1;   // after switching automatic sending off
constexpr double kEepromPause = 0.5;  // the sensor writes its EEPROM meanwhile

using enum frame::Order;

TransferProgress progressHook = nullptr;
int progressDone = 0;
int progressTotal = 0;

void startProgress() {
    progressDone = 0;
    progressTotal = 2 + int(anzVec) + (target == EEPROM ? 1 : 0);
}

void stepProgress() {
    ++progressDone;
    if (progressHook != nullptr) progressHook(progressDone, progressTotal);
}

}  // namespace

void SetTransferProgress(TransferProgress progress) { progressHook = progress; }

void StopAutoSend() {
    order = kAutoSend;
    FillTxBuf(kAutoSend, 0, 0, 0);
    FlushIfSerial();
    SendRequest(kTcpWriteTimeoutMs);
}

bool IdentifySensor() {
    StopAutoSend();
    events::pauseProcessingEvents(kIdentPause);

    order = kIdentify;
    FillTxBuf(kIdentify, 0, 0, 0);
    // Over TCP the sensor may take longer with its text than with a frame.
    const double limit = comprotocol == kProtocolTcp ? kIdentAnswerLimitTcp : kAnswerLimit;
    if (!ExchangeFrame(limit, kTcpIdentWriteTimeoutMs)) {
        ReactToFailedExchange();
        return false;
    }
    // Whatever else answered (a line of zero bytes, a device that is no sensor), it was not
    // the sensor naming itself: the identification failed, and nothing is read after it.
    if (!IdentificationHasText(szReadBuf)) {
        if (traceOn) TraceEvent("BAD-ANSWER", "order 7: no identification text");
        ReactToFailedExchange();
        return false;
    }
    std::memcpy(version, szReadBuf, kIdentBytes);
    std::memset(version + kIdentBytes, 0, sizeof version - kIdentBytes);
    return true;
}

void Befehl3plus4() {
    if (!ExchangeFrame()) {
        ReactToFailedExchange();
        return;
    }
    // An answer of another order, half or row than asked for is a failed exchange: copied
    // over nothing, it would let the refresh after GET write the old values over the panels.
    if (!ParaAnswerMatches(szReadBuf, szWriteBuf)) {
        if (traceOn) TraceEvent("BAD-ANSWER", "not the half or row asked for");
        ReactToFailedExchange();
        return;
    }
    GetRxBufPara();
    CopyPPtoVars();
}

bool ReadParameterSet() {
    EndAcquisitionLoop();
    comecho = 1;
    FlushIfSerial();
    startProgress();

    if (target == EEPROM) {
        order = kReadEeprom;
        FillTxBuf(kReadEeprom, 0, 0, 0);
        SendCheckingEcho(2);
        if (comecho == 0) return false;
        stepProgress();
    }
    // Both halves are asked for even when the first fails; the row loop then stops at once.
    order = kReadHalf;
    FillTxBuf(kReadHalf, 1, 0, 0);
    Befehl3plus4();
    stepProgress();
    order = kReadHalf;
    FillTxBuf(kReadHalf, 2, 0, 0);
    Befehl3plus4();
    stepProgress();

    order = kReadRow;
    for (uint16_t r = 0; r < anzVec; ++r) {
        FillTxBuf(kReadRow, r, 0, 0);
        Befehl3plus4();
        if (comecho == 0) return false;
        stepProgress();
    }
    return true;
}

int WriteParameterSet() {
    FlushIfSerial();  // once: every echo is read whole from here on
    startProgress();

    for (uint16_t half = 1; half <= 2; ++half) {
        order = kWriteHalf;
        FillTxBuf(kWriteHalf, half, 0, 0);
        SendCheckingEcho(18);
        if (comecho == 0) return progressDone;
        stepProgress();
    }
    order = kWriteRow;
    for (uint16_t r = 0; r < anzVec; ++r) {
        events::processEvents();
        FillTxBuf(kWriteRow, r, 0, 0);
        SendCheckingEcho(9);  // order, row and six of the seven row words come back
        if (comecho == 0) return progressDone;
        stepProgress();
    }
    if (target == EEPROM) {
        order = kStoreEeprom;
        FillTxBuf(kStoreEeprom, 0, 0, 0);
        SendCheckingEcho(2);
        if (comecho == 1) stepProgress();
        // The sensor is busy with its EEPROM for a while, whether it echoed or not.
        events::pauseProcessingEvents(kEepromPause);
    }
    return progressDone;
}

}  // namespace velmora

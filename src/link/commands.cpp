// ---- command exchanges: identification, parameter write and read, live data loop -----------
#include "link/commands.h"

#include <cstring>

#include "calib/white_light.h"
#include "common/globals.h"
#include "display/graphs.h"
#include "display/live.h"
#include "link/exchange.h"
#include "link/ident_text.h"
#include "link/link_status.h"
#include "link/request.h"
#include "link/state.h"
#include "params/modes.h"
#include "params/panel_values.h"
#include "params/refresh.h"
#include "params/variables.h"
#include "protocol/frame.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

char version[40];

namespace {

constexpr double kIdentPause = 0.1;    // after switching automatic sending off
constexpr double kEepromPause = 0.5;   // the sensor writes its EEPROM meanwhile
constexpr double kFramePause = 0.010;  // between two live-data requests
constexpr double kWakeSlack = 0.001;

using enum frame::Order;

}  // namespace

void PauseProcessingEvents(double seconds) {
    const double end = ui::timer() + seconds;
    for (;;) {
        ui::processEvents();
        const double left = end - ui::timer();
        if (left <= 0) break;
        ui::waitForEvents(left + kWakeSlack);
    }
}

void StopAutoSend() {
    order = kAutoSend;
    FillTxBuf(kAutoSend, 0, 0, 0);
    FlushIfSerial();
    SendRequest(kTcpWriteTimeoutMs);
}

void CheckComLine() {
    StopAutoSend();
    PauseProcessingEvents(kIdentPause);

    order = kIdentify;
    FillTxBuf(kIdentify, 0, 0, 0);
    // Over TCP the sensor may take longer with its text than with a frame.
    const double limit = comprotocol == kProtocolTcp ? kIdentAnswerLimitTcp : kAnswerLimit;
    if (!ExchangeFrame(limit, kTcpIdentWriteTimeoutMs)) {
        SetPopupTimeout();
        return;
    }
    std::memcpy(version, szReadBuf, kIdentBytes);
    std::memset(version + kIdentBytes, 0, sizeof version - kIdentBytes);
    ShowIdentificationStatus();

    GetPara();
    if (comecho == 1) {
        ui::setDimmed(INTERFACEP_ACCEPT, false);
        ui::setDimmed(INTERFACEP_CHANGEBAUD, false);
    }
}

void SendPara() {
    GetPanelValues();
    CopyVarsToPP();
    FlushIfSerial();  // once: every echo is read whole from here on

    for (uint16_t half = 1; half <= 2; ++half) {
        order = kWriteHalf;
        FillTxBuf(kWriteHalf, half, 0, 0);
        SendCheckingEcho(18);
        if (comecho == 0) return;
    }
    order = kWriteRow;
    for (uint16_t r = 0; r < anzVec; ++r) {
        ui::processEvents();
        FillTxBuf(kWriteRow, r, 0, 0);
        SendCheckingEcho(9);  // order, row and six of the seven row words come back
        if (comecho == 0) return;
    }
    if (target == EEPROM) {
        order = kStoreEeprom;
        FillTxBuf(kStoreEeprom, 0, 0, 0);
        SendCheckingEcho(2);
        // The sensor is busy with its EEPROM for a while, whether it echoed or not.
        PauseProcessingEvents(kEepromPause);
    }
}

void Befehl3plus4() {
    if (!ExchangeFrame()) {
        SetPopupTimeout();
        return;
    }
    // An answer of another order, half or row than asked for is a failed exchange: copied
    // over nothing, it would let the refresh after GET write the old values over the panels.
    if (!ParaAnswerMatches(szReadBuf, szWriteBuf)) {
        SetPopupTimeout();
        return;
    }
    GetRxBufPara();
    CopyPPtoVars();
}

void GetPara() {
    poll = 0;
    comecho = 1;
    FlushIfSerial();

    if (target == EEPROM) {
        order = kReadEeprom;
        FillTxBuf(kReadEeprom, 0, 0, 0);
        SendCheckingEcho(2);
        if (comecho == 0) return;
    }
    // Both halves are asked for even when the first fails; the row loop then stops at once.
    order = kReadHalf;
    FillTxBuf(kReadHalf, 1, 0, 0);
    Befehl3plus4();
    order = kReadHalf;
    FillTxBuf(kReadHalf, 2, 0, 0);
    Befehl3plus4();

    order = kReadRow;
    for (uint16_t r = 0; r < anzVec; ++r) {
        FillTxBuf(kReadRow, r, 0, 0);
        Befehl3plus4();
        if (comecho == 0) return;
    }

    // The trigger ring offers the external modes only with external teach off, so that
    // mode goes first; then every control and every mode-dependent state.
    ui::setValue(PARAP1_EXTEACH, paraExteach);
    ui::setValue(PARAP1_LEDMODE, paraLedmode);
    InitExteach();
    SetPanelValues();
    InitPanelCtrlAttr();
}

void GetData() {
    FlushIfSerial();
    poll = 1;
    while (poll == 1) {
        order = kDataFrame;
        FillTxBuf(kDataFrame, 0, 0, 0);
        GetDataFrame();
        if (bytesToRead != 0) {
            SetPopupTimeout();            // clears poll
        } else if (AcceptDataAnswer()) {  // anything but a data answer is not shown
            GetRxBufData();
            CopyDatatoVars();
            SetPanelCalibData();  // the calibration page stays current, shown or not
            SetPanelData();
            ShowGraph();
        }
        ui::processEvents();            // STOP and every other action of the operator run here
        ui::sleepSeconds(kFramePause);  // the sensor's rest between two frames
    }
}

}  // namespace velmora

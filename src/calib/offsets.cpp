// ---- offset calibration --------------------------------------------------------------------
#include "calib/offsets.h"

#include "calib/calib_exchange.h"
#include "calib/calib_state.h"
#include "link/request.h"
#include "link/state.h"
#include "params/block.h"
#include "protocol/frame.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {
using enum frame::Order;
}  // namespace

void CalcOffset() {
    FlushIfSerial();
    order = kDetectOffsets;
    FillTxBuf(kDetectOffsets, 1, 0, 0);
    if (!RequestAnswer()) return;  // the offsets keep their values
    // The sensor measures what it sees: with the receiver covered and the LED off, its dark
    // level.
    GetRxBufPara();
    redOffset = pp[2], greenOffset = pp[3], blueOffset = pp[4];
    ui::setValue(CALIBP2_REDOFFSET, redOffset);
    ui::setValue(CALIBP2_GREENOFFSET, greenOffset);
    ui::setValue(CALIBP2_BLUEOFFSET, blueOffset);
    ui::setValue(CALIBP2_REDDISP, redOffset);
    ui::setValue(CALIBP2_GREENDISP, greenOffset);
    ui::setValue(CALIBP2_BLUEDISP, blueOffset);
}

void SendOffset() {
    redOffset = uint16_t(ui::intValue(CALIBP2_REDOFFSET));
    greenOffset = uint16_t(ui::intValue(CALIBP2_GREENOFFSET));
    blueOffset = uint16_t(ui::intValue(CALIBP2_BLUEOFFSET));
    FlushIfSerial();
    order = kWriteOffsets;
    FillTxBuf(kWriteOffsets, 0, 0, 0);
    // The sensor's echo is taken when header and order come back, whatever it says about
    // the offsets.
    SendCheckingEcho(2);
}

}  // namespace velmora

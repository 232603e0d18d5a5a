// ---- offset calibration --------------------------------------------------------------------
#include "calib/offsets.h"

#include <cstdio>

#include "calib/calib_exchange.h"
#include "calib/field_origin.h"
#include "link/request.h"
#include "link/state.h"
#include "params/block.h"
#include "params/calib_state.h"
#include "protocol/frame.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

using enum frame::Order;

const int kOffsetFields[3] = {CALIBP2_REDOFFSET, CALIBP2_GREENOFFSET, CALIBP2_BLUEOFFSET};

// Which edit fields (red, green, blue) hold an offset the sensor gave or the operator typed.
// Until then a field shows the page's 0, which is nobody's offset: written to the EEPROM it
// would take the sensor's dark level out of every later measurement. Another sensor's
// offsets, read before a new connection, would do the same.
FieldOrigin fieldOrigin[3];

}  // namespace

void ShowOffsetFields() {
    ui::setValue(CALIBP2_REDOFFSET, redOffset);
    ui::setValue(CALIBP2_GREENOFFSET, greenOffset);
    ui::setValue(CALIBP2_BLUEOFFSET, blueOffset);
    for (FieldOrigin& origin : fieldOrigin) origin.own();
}

void OffsetFieldTyped(int control) {
    for (int i = 0; i < 3; ++i)
        if (kOffsetFields[i] == control) fieldOrigin[i].own();
}

void ForgetOffsetFields() {
    for (FieldOrigin& origin : fieldOrigin) origin.forget();
}

bool ConfirmOffsetsToSend() {
    if (fieldOrigin[0].isOwn() && fieldOrigin[1].isOwn() && fieldOrigin[2].isOwn()) return true;
    char text[200];
    std::snprintf(text, sizeof text,
                  " These offsets were not read from the sensor: \n RED %d, GREEN %d, BLUE %d \n "
                  "will be sent to the EEPROM of the sensor. Send them?",
                  ui::intValue(CALIBP2_REDOFFSET), ui::intValue(CALIBP2_GREENOFFSET),
                  ui::intValue(CALIBP2_BLUEOFFSET));
    return ui::confirmPopup("ATTENTION!", text);
}

void CalcOffset() {
    FlushIfSerial();
    order = kDetectOffsets;
    FillTxBuf(kDetectOffsets, 1, 0, 0);
    if (!RequestAnswer()) return;  // the offsets keep their values
    // The sensor measures what it sees: with the receiver covered and the LED off, its dark
    // level.
    GetRxBufPara();
    redOffset = pp[2], greenOffset = pp[3], blueOffset = pp[4];
    ShowOffsetFields();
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

// One decoded frame onto the screen. Runs once per frame inside the acquisition loops, so it
// only sets values: no allocation, no lookups by name.
#include "display/live.h"

#include "common/page_controls.h"
#include "display/graphs.h"
#include "params/calib_state.h"
#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

// ---- live display state ---------------------------------------------------------------------
int32_t rgbcolor;

namespace {

// The sensor's channels are 12 bit; a colour component is 8 bit. Raw values above 4095 do
// not come from the sensor, but a garbled frame must not spill into the next component.
int component(uint16_t channel) {
    int c = channel / 16;
    return c > 255 ? 255 : c;
}

}  // namespace

void SetPanelData() {
    ui::setValue(DATAP_RED, dataR);
    ui::setValue(DATAP_GREEN, dataG);
    ui::setValue(DATAP_BLUE, dataB);

    ui::setValue(DATAP_BAR_RED, dataR);
    ui::setValue(DATAP_BAR_GREEN, dataG);
    ui::setValue(DATAP_BAR_BLUE, dataB);

    ui::setValue(DATAP_X, dataX);
    ui::setValue(DATAP_Y, dataY);
    ui::setValue(DATAP_INT, dataINT);

    ui::setValue(DATAP_DELTAC, int(dataDeltaC));  // signed: the word 0xFFFF is -1

    // Until the first frame of a connection these two show no number (NoteConnectionAttempt):
    // 0 is a real colour number and group. A value here shows them again.
    ui::setValue(DATAP_COLNO, dataCOL);
    ui::setValue(DATAP_TEMP, dataTemp);
    ui::setValue(DATAP_GROUP, dataGroup);
    ui::setValue(DATAP_TRIGGER, dataTrigger);

    // The big windows follow every frame, so one opened between frames is already current.
    ui::setValue(COLBIGP_COLNO, dataCOL);
    ui::setValue(GRPBIGP_GROUP, dataGroup);

    ui::setValue(TEACHP1_RED, dataR);
    ui::setValue(TEACHP1_GREEN, dataG);
    ui::setValue(TEACHP1_BLUE, dataB);

    rgbcolor = (component(dataR) << 16) | (component(dataG) << 8) | component(dataB);
    ui::setValue(DATAP_COLORBOX, rgbcolor);

    // COL5 puts the colour number binary on the five outputs. The LEDs count down from the
    // highest output, so any number of 31 or more, the failure value 255 too, lights all five.
    if (paraEvalmode == kEvalCol5) {
        unsigned v = dataCOL;
        for (int bit = 4; bit >= 0; --bit) {
            const unsigned weight = 1u << bit;
            const bool on = v >= weight;
            if (on) v -= weight;
            ui::setValue(kOutLeds[bit], on ? 1 : 0);
        }
    }

    InitGraphBuffers();
}

void SetPanelCalibData() {
    deltaraw = RawSpread(dataRawR, dataRawG, dataRawB);
    ui::setValue(CALIBP1_RAWRED, dataRawR);
    ui::setValue(CALIBP1_RAWGREEN, dataRawG);
    ui::setValue(CALIBP1_RAWBLUE, dataRawB);
    ui::setValue(CALIBP1_RAWDELTA, deltaraw);
    // The sensor's own calibrated channels, so the operator sees the factors at work.
    ui::setValue(CALIBP1_CALRED, dataR);
    ui::setValue(CALIBP1_CALGREEN, dataG);
    ui::setValue(CALIBP1_CALBLUE, dataB);
}

}  // namespace velmora

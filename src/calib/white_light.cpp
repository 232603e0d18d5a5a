// ---- white-light calibration: measurement, factors, their transfer --------------------------
#include "calib/white_light.h"

#include <cstdio>

#include "calib/calib_exchange.h"
#include "calib/field_origin.h"
#include "calib/offsets.h"
#include "calib/white_light_math.h"
#include "display/live.h"
#include "display/live_loop.h"
#include "link/exchange.h"
#include "link/link_status.h"
#include "link/request.h"
#include "link/state.h"
#include "params/block.h"
#include "params/calib_state.h"
#include "params/variables.h"
#include "protocol/frame.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

using enum frame::Order;

constexpr double kFramePause = 0.010;  // the sensor's rest between two frames
constexpr int kBlinkFrames = 5;        // the CALCULATE button changes colour this often
constexpr int kBusyRed = 0xFF0000;
constexpr int kIdleGrey = 0xE0E0E0;

constexpr const char* kConfirmCalculation =
    " Are you sure, that you have selected \n the right calibration parameters? ";
constexpr const char* kInsertRightValues =
    "Please insert the right values and press \n CALCULATE CALIBRATION FACTORS again.";
constexpr const char* kMaximumDelta =
    " The maximum delta of the raw data values RED,GREEN and BLUE is to high. \n Calibration "
    "is not possible. \n Verify, that the sensor shines on a WHITE target! \n Increase MAXIMUM "
    "DELTA OF RAW DATAS! ";
constexpr const char* kCFOutOfRange =
    " One of the calibration factor is out of range. \n Calibration is not possible. \n "
    "Verify, that the senor shines on a WHITE target! \n Choose a proper POWER value. ";
constexpr const char* kCalibrationStopped =
    " The calibration was stopped. \n Nothing was written to the sensor. ";
constexpr const char* kNoFrames =
    " No data arrived from the sensor. \n Calibration is not possible. \n Check the "
    "connection to the sensor! ";

const int kFactorFields[3] = {CALIBP1_CFRED, CALIBP1_CFGREEN, CALIBP1_CFBLUE};

// Which factor fields (red, green, blue) hold a factor of the sensor connected: read from
// it, computed from its frames, or typed by the operator. The page starts with 1024s, which
// are nobody's factors: written to the EEPROM they would undo the sensor's calibration.
FieldOrigin factorOrigin[3];

uint16_t panelWord(int control) { return uint16_t(ui::intValue(control)); }

// Factors read from the sensor or computed from its frames.
void showFactors() {
    ui::setValue(CALIBP1_CFRED, cfrot);
    ui::setValue(CALIBP1_CFGREEN, cfgruen);
    ui::setValue(CALIBP1_CFBLUE, cfblau);
    for (FieldOrigin& origin : factorOrigin) origin.own();
}

void reportSilentSensor() {
    char text[200];
    std::snprintf(text, sizeof text,
                  " The sensor did not answer %d requests in a row. \n The calibration was "
                  "ended; nothing was written to the sensor. \n Check the connection to the "
                  "sensor! ",
                  kMissedInRow);
    ui::messagePopup("ATTENTION!", text);
}

}  // namespace

// The live loop refreshes the calibration page after every frame, so after a calibration
// it is the ordinary one.
void GetCalibData() { GetData(); }

CalcOutcome CalcCF() {
    EndAcquisitionLoop();
    FlushIfSerial();
    if (!ui::confirmPopup("CONFIRM CALCULATION!", kConfirmCalculation)) {
        ui::messagePopup("INFO!", kInsertRightValues);
        return CalcOutcome::NoFactors;
    }

    RawSums sums;
    int blink = 0;
    int missedInRow = 0;
    // The measurement runs as a loop: STOP, and whatever else ends a loop, ends it too.
    StartAcquisitionLoop();
    for (int i = 0; i < kCalibFrames && poll == 1; ++i) {
        if (i % kBlinkFrames == 0) {
            ui::setButtonColor(CALIBP1_CALC, blink % 2 == 0 ? kBusyRed : kIdleGrey);
            ++blink;
        }
        order = kDataFrame;
        FillTxBuf(kDataFrame, 0, 0, 0);
        GetDataFrame();
        if (bytesToRead != 0) {
            const bool stopped = poll == 0;  // STOP came while the answer was awaited
            SetPopupTimeout();               // clears poll
            // Each missing answer costs the whole 3 s: a sensor that has fallen silent would
            // hold the window for five minutes, STOP or not.
            if (++missedInRow == kMissedInRow) break;
            if (!stopped)
                StartAcquisitionLoop();  // on with the next frame: a late sensor may still answer
        } else {
            missedInRow = 0;
            if (AcceptDataAnswer()) {  // an answer that is no data frame counts as missing
                GetRxBufData();
                CopyDatatoVars();
                SetPanelCalibData();
                sums.add(dataRawR, dataRawG, dataRawB, deltaraw);
            }
        }
        ui::processEvents();
        ui::sleepSeconds(kFramePause);
    }
    const bool stopped = poll == 0;
    EndAcquisitionLoop();
    ui::setButtonColor(CALIBP1_CALC, kIdleGrey);
    // A measurement cut short is no calibration: nothing is computed from part of it.
    if (missedInRow == kMissedInRow) {
        reportSilentSensor();
        return CalcOutcome::Ended;
    }
    if (stopped) {
        ui::messagePopup("INFO!", kCalibrationStopped);
        return CalcOutcome::Ended;
    }

    // A missing frame adds nothing, so it must not count in the divisor either: dividing
    // by 100 would make the means too low and the factors too high.
    RawMeans means;
    if (!MeansOf(sums, means)) {
        ui::messagePopup("ATTENTION!", kNoFrames);
        return CalcOutcome::NoFactors;
    }
    meanR = means.r, meanG = means.g, meanB = means.b, meanD = means.d;
    return SetCF() ? CalcOutcome::Computed : CalcOutcome::NoFactors;
}

bool SetCF() {
    setvalue = panelWord(CALIBP1_SETVALUE);
    maxdelta = panelWord(CALIBP1_MAXDELTA);
    uint16_t cf[3];
    switch (CalcFactors(setvalue, maxdelta, RawMeans{meanR, meanG, meanB, meanD}, cf)) {
        case CfCheck::DeltaTooHigh:
            ui::messagePopup("ATTENTION!", kMaximumDelta);
            return false;
        case CfCheck::OutOfRange:
            ui::messagePopup("ATTENTION!", kCFOutOfRange);
            return false;
        case CfCheck::Passed:
            break;
    }
    cfrot = cf[0], cfgruen = cf[1], cfblau = cf[2];
    showFactors();
    return true;
}

void SendCF() {
    cfrot = panelWord(CALIBP1_CFRED);
    cfgruen = panelWord(CALIBP1_CFGREEN);
    cfblau = panelWord(CALIBP1_CFBLUE);
    FlushIfSerial();
    order = kWriteFactors;
    FillTxBuf(kWriteFactors, 0, 0, 0);
    SendCheckingEcho(5);  // header, order and the three factors
}

void FactorFieldTyped(int control) {
    for (int i = 0; i < 3; ++i)
        if (kFactorFields[i] == control) factorOrigin[i].own();
}

void ForgetFactorFields() {
    for (FieldOrigin& origin : factorOrigin) origin.forget();
}

bool FactorFieldsAreOwn() {
    return factorOrigin[0].isOwn() && factorOrigin[1].isOwn() && factorOrigin[2].isOwn();
}

void ReportFactorsNotWritten() {
    char text[240];
    std::snprintf(text, sizeof text,
                  " No factors were written to the sensor: \n the fields hold RED %d, GREEN %d, "
                  "BLUE %d, \n which were not read from this sensor, \n so the sensor keeps its "
                  "own factors. \n GET reads them. ",
                  ui::intValue(CALIBP1_CFRED), ui::intValue(CALIBP1_CFGREEN),
                  ui::intValue(CALIBP1_CFBLUE));
    ui::messagePopup("ATTENTION!", text);
}

void GetCF() {
    EndAcquisitionLoop();  // a running live loop ends at its next test
    FlushIfSerial();
    order = kReadFactors;
    FillTxBuf(kReadFactors, 0, 0, 0);
    if (!RequestAnswer()) return;  // the fields keep their values
    GetRxBufPara();
    cfrot = pp[2], cfgruen = pp[3], cfblau = pp[4];
    redOffset = pp[5], greenOffset = pp[6], blueOffset = pp[7];
    showFactors();
    ShowOffsetFields();
}

}  // namespace velmora

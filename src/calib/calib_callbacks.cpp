// Callbacks of the white-light calibration page and of the offset page. Help texts on a
// right click come from the panel tables; the right double click that asks for the service
// password is the navigation's.
#include "calib/offsets.h"
#include "calib/root_transfer.h"
#include "calib/white_light.h"
#include "common/bindings.h"
#include "common/dimming.h"
#include "link/state.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

// The sensor writes its EEPROM after the factors and after the table; it gets this long
// each time. The pause services no events: the operator's actions must not run in the
// middle of the sequence, and a sleep costs no processor time.
constexpr double kEepromPause = 0.5;

constexpr const char* kInfoWhiteTarget =
    " Make sure, that the sensor shines on a WHITE target! \n Select a proper POWER value that "
    "the RAW DATAS are within the dynamic range.  \n Repeat as long as the intensity for the "
    "RAW DATAS is NOT OK.";
constexpr const char* kCalibrationPassed =
    " Calibration successful! \n Calibration factors were sent to the EEPROM of the sensor. \n "
    "GO mode will be activated. ";
constexpr const char* kInfoCalculateOffset =
    " Make sure, that the receiver of the sensor is covered! \n Parameter LED MODE must be "
    "OFF!!!";

bool committed(int event) { return event == ui::EventCommit; }

}  // namespace

// Measure, compute, send the factors and the table, then watch the result live. After a
// declined or failed calculation the factors the page shows are sent again only when they
// are the sensor's own (read, computed or typed since the last connection attempt): sensors
// in the field are set up by running this sequence with typed factors, but the page's
// start-up values or another sensor's factors would overwrite this sensor's calibration.
int CBF_ButtonCalcCF(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    if (!ui::confirmPopup("SEND POWER", kInfoWhiteTarget)) return 0;
    SetButtonsDimmed(1);
    const CalcOutcome outcome = CalcCF();
    // A measurement cut short by STOP or a silent sensor has said so: nothing is written,
    // and no live loop starts that the operator stopped or the sensor would not feed.
    if (outcome != CalcOutcome::Ended) {
        const bool calculated = outcome == CalcOutcome::Computed;
        if (calculated || FactorFieldsAreOwn()) {
            SendCF();
            // Success is reported only once the sensor has echoed the factors; a failed send
            // has shown the time-out reaction instead.
            if (calculated && comecho == 1)
                ui::messagePopup("CALIBRATION PASSED!", kCalibrationPassed);
            ui::sleepSeconds(kEepromPause);
            if (comecho == 1) Send3rdRoot();
            ui::sleepSeconds(kEepromPause);
        } else {
            ReportFactorsNotWritten();
        }
        GetCalibData();
    }
    SetButtonsDimmed(0);
    return 0;
}

// The table goes only with a calculation run or with the offsets.
int CBF_ButtonSendCF(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    SetButtonsDimmed(1);
    SendCF();
    SetButtonsDimmed(0);
    return 0;
}

int CBF_ButtonGetCF(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    SetButtonsDimmed(1);
    GetCF();
    SetButtonsDimmed(0);
    return 0;
}

// Neither condition can be checked by the program; the operator confirms both.
int CBF_ButtonCalcOffset(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    if (!ui::confirmPopup("CALCULATE OFFSET", kInfoCalculateOffset)) return 0;
    SetButtonsDimmed(1);
    CalcOffset();
    SetButtonsDimmed(0);
    return 0;
}

// Offsets the sensor never gave go to its EEPROM only when the operator confirms them.
int CBF_ButtonSendOffset(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    if (!ConfirmOffsetsToSend()) return 0;
    SetButtonsDimmed(1);
    SendOffset();
    if (comecho == 1) Send3rdRoot();
    SetButtonsDimmed(0);
    return 0;
}

// The same exchange as GET on the white-light page; the displays keep the last detection.
int CBF_ButtonGetOffset(int, int, int event) {
    if (!committed(event)) return 0;
    if (RefuseWhileExchangeRuns()) return 0;
    SetButtonsDimmed(1);
    GetCF();
    SetButtonsDimmed(0);
    return 0;
}

// A typed factor is the operator's own, to be sent again after a failed calculation.
int CBF_EditCF(int, int control, int event) {
    if (committed(event)) FactorFieldTyped(control);
    return 0;
}

// A typed offset is the operator's own, to be sent without a question.
int CBF_EditOffset(int, int control, int event) {
    if (committed(event)) OffsetFieldTyped(control);
    return 0;
}

// Edit fields and displays whose only reaction is their help text.
int CBF_CalibHelpOnly(int, int, int) { return 0; }
int CBF_CALIBP2(int, int) { return 0; }

void BindCalibCallbacks() {
    static const ui::CallbackBinding kControls[] = {
        {"CBF_ButtonCalcCF", CBF_ButtonCalcCF},
        {"CBF_ButtonSendCF", CBF_ButtonSendCF},
        {"CBF_ButtonGetCF", CBF_ButtonGetCF},
        {"CBF_ButtonCalcOffset", CBF_ButtonCalcOffset},
        {"CBF_ButtonSendOffset", CBF_ButtonSendOffset},
        {"CBF_ButtonGetOffset", CBF_ButtonGetOffset},
        {"CBF_EditCFR", CBF_EditCF},
        {"CBF_EditCFG", CBF_EditCF},
        {"CBF_EditCFB", CBF_EditCF},
        {"CBF_EditSetValue", CBF_CalibHelpOnly},
        {"CBF_EditMaxDelta", CBF_CalibHelpOnly},
        {"CBF_DispBarsRAW", CBF_CalibHelpOnly},
        {"CBF_DispBars", CBF_CalibHelpOnly},
        {"CBF_DispRawDelta", CBF_CalibHelpOnly},
        {"CBF_EditRedOffset", CBF_EditOffset},
        {"CBF_EditGreenOffset", CBF_EditOffset},
        {"CBF_EditBlueOffset", CBF_EditOffset},
        {"CBF_DispRedOffset", CBF_CalibHelpOnly},
        {"CBF_DispGreenOffset", CBF_CalibHelpOnly},
        {"CBF_DispBlueOffset", CBF_CalibHelpOnly},
    };
    static const ui::PanelCallbackBinding kPanels[] = {
        {"CBF_CALIBP2", CBF_CALIBP2},
    };
    ui::bindCallbacks(kControls, int(sizeof kControls / sizeof kControls[0]));
    ui::bindPanelCallbacks(kPanels, int(sizeof kPanels / sizeof kPanels[0]));
}

}  // namespace velmora

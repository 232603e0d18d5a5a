// White-light calibration: 100 raw frames of a white target give one factor per channel
// (calibrated = raw * factor / 1024), which the sensor keeps in its EEPROM.
#pragma once

namespace velmora {

inline constexpr int kCalibFrames = 100;  // frames measured for one calculation
inline constexpr int kMissedInRow = 3;    // unanswered requests in a row that end it

// The live loop that follows a calibration; it runs until STOP or a time-out.
void GetCalibData();
// How a calculation ended.
enum class CalcOutcome {
    Computed,   // new factors were accepted and shown
    NoFactors,  // declined, refused, or not one data frame: the fields keep their factors
    Ended,      // the measurement was cut short (STOP, a silent sensor) and said so
};

// After the operator confirms the parameters, measures kCalibFrames frames and calls SetCF
// with the means of those that arrived. STOP, or kMissedInRow requests in a row without an
// answer, end the measurement before that.
CalcOutcome CalcCF();
// Checks the means against the maximum spread, computes the factors and checks their range;
// on success stores and shows them and returns true. Failures are explained in a pop-up.
bool SetCF();
// Writes the three factors the page shows to the sensor; the outcome is in comecho.
void SendCF();
// Reads factors and offsets from the sensor and shows them on both calibration pages.
void GetCF();

// The operator changed the factor edit field `control`.
void FactorFieldTyped(int control);
// At start-up: the factor fields hold no factor of the sensor yet.
void ForgetFactorFields();
// True when each factor field holds a factor of the sensor connected: read from it, computed
// from its frames or typed by the operator since the last connection attempt.
bool FactorFieldsAreOwn();
// Tells the operator that the factor fields were not written to the sensor, and why.
void ReportFactorsNotWritten();

}  // namespace velmora

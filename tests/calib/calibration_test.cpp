// The white-light calibration as the operator runs it, against the simulated sensor looking
// at a white target: measurement, factors in the sensor's EEPROM, the cube-root table and
// the live loop, and what happens when frames, confirmations or the factor write fail.
#include <QObject>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "calib_fixture.h"
#include "params/calib_state.h"

using namespace velmora;

namespace test {
namespace {

using vsim::pw::Average;
using vsim::pw::Gain;
using vsim::pw::Ledmode;
using vsim::pw::Power1;
using vsim::pw::Power2;

constexpr vsim::Reflectance kWhite{900, 900, 900};
constexpr int kSetValue = 2500;
constexpr int kGrey = 0xE0E0E0, kRed = 0xFF0000;

constexpr const char* kInfoWhiteTarget =
    " Make sure, that the sensor shines on a WHITE target! \n Select a proper POWER value that "
    "the RAW DATAS are within the dynamic range.  \n Repeat as long as the intensity for the RAW "
    "DATAS is NOT OK.";
constexpr const char* kConfirmCalculation =
    " Are you sure, that you have selected \n the right calibration parameters? ";
constexpr const char* kCalibrationPassed =
    " Calibration successful! \n Calibration factors were sent to the EEPROM of the sensor. \n GO "
    "mode will be activated. ";

// What the operator sees while a calibration runs, read as each request reaches the sensor.
struct CalibrationRun {
    std::vector<int> calcColour;  // CALCULATE's colour at each measurement frame
    bool dimmed = true;           // the page's three buttons, during the measurement
    double factorsSeen = -1;      // the factor write reached the sensor
    double lastChunkSeen = -1;    // the table's last chunk did
    double dueInFirstPause = -1;  // when timers due in the middle of each pause ran
    double dueInSecondPause = -1;
    int liveFrames = 0;
    bool timeoutShown = false;  // a request went out while both pages said "TIMEOUT"
};

class Calibration : public CalibLinks {
protected:
    void SetUp() override {
        CalibLinks::SetUp();
        sim->sensor.scene().setFixed(kWhite);
        sim->sensor.scene().setNoise(0);  // every frame reads the same, so the means are exact
        click(MAINP_TAB_CALIB);
        test::typeNumber(CALIBP1_SETVALUE, kSetValue);
        test::typeNumber(CALIBP1_MAXDELTA, 700);
    }

    // The raw channels of the white target, from the sensor's own model and parameters.
    vsim::Channels whiteRaw() const {
        const vsim::ParamImage& p = sim->sensor.ram();
        const vsim::Lighting light{
            p[Power1], p[Power2], p[Ledmode], p[Gain], std::max<int>(1, p[Average]), true};
        return vsim::Scene::rawClean(kWhite, light);
    }
    std::array<uint16_t, 3> expectedFactors() const {
        const vsim::Channels raw = whiteRaw();
        std::array<uint16_t, 3> cf;
        for (int c = 0; c < 3; ++c) cf[c] = uint16_t(kSetValue * 1024 / raw[c]);
        return cf;
    }

    // Clicks CALCULATE and lets the final live loop run `liveFrames` frames before STOP; with
    // `stopAtFrame`, STOP comes as that frame of the measurement is requested.
    CalibrationRun calibrate(int liveFrames = 3, int stopAtFrame = 0) {
        CalibrationRun run;
        QObject context;  // no timer of this run outlives it
        bool factorsSent = false;
        log().clear();
        log().onRequest = [&](const Request& r) {
            const int order = wordOf(r, 1);
            run.timeoutShown =
                run.timeoutShown || (status() == "TIMEOUT" && dataStatus() == "TIMEOUT");
            // The measurement's frames, then those of the live loop, which follows with or
            // without a factor write.
            if (order == 5 && !factorsSent && run.calcColour.size() < 100) {
                run.calcColour.push_back(ui::buttonColor(CALIBP1_CALC));
                if (int(run.calcColour.size()) == stopAtFrame)
                    QTimer::singleShot(0, &context, [] { click(MAINP_STOP); });
                for (int c : {CALIBP1_CALC, CALIBP1_SEND, CALIBP1_GET})
                    run.dimmed = run.dimmed && ui::isDimmed(c);
            } else if (order == 5 && ++run.liveFrames == liveFrames) {
                QTimer::singleShot(0, &context, [] { click(MAINP_STOP); });
            } else if (order == 30) {
                factorsSent = true;
                run.factorsSeen = ui::timer();
                QTimer::singleShot(250, &context, [&] { run.dueInFirstPause = ui::timer(); });
            } else if (order == 182 && wordOf(r, 3) == 4) {
                run.lastChunkSeen = ui::timer();
                QTimer::singleShot(250, &context, [&] { run.dueInSecondPause = ui::timer(); });
            }
        };
        QTimer::singleShot(120000, &context, [] {
            ADD_FAILURE() << "the calibration was still running after two minutes";
            EndAcquisitionLoop();
        });
        click(CALIBP1_CALC);
        log().onRequest = nullptr;
        return run;
    }

    std::vector<int> ordersOf(int measured, bool table, int live) const {
        std::vector<int> v(measured, 5);
        v.push_back(30);
        if (table) {
            const std::vector<int> t = tableOrders();
            v.insert(v.end(), t.begin(), t.end());
        }
        v.insert(v.end(), live, 5);
        return v;
    }
    void expectFactorsOnPageAndInSensor(const std::array<uint16_t, 3>& cf) {
        const Request write = requestsOf(log(), 30).at(0);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(wordOf(write, 2 + c), cf[c]) << c;
            EXPECT_EQ(sim->sensor.eeprom().cf[c], cf[c]) << c;
        }
        EXPECT_EQ(ui::intValue(CALIBP1_CFRED), cf[0]);
        EXPECT_EQ(ui::intValue(CALIBP1_CFGREEN), cf[1]);
        EXPECT_EQ(ui::intValue(CALIBP1_CFBLUE), cf[2]);
    }
    void expectPopups(const std::vector<std::pair<QString, QString>>& titlesAndTexts) {
        ASSERT_EQ(popups->popups.size(), titlesAndTexts.size());
        for (size_t i = 0; i < titlesAndTexts.size(); ++i) {
            EXPECT_EQ(popups->popups[i].title.toStdString(), titlesAndTexts[i].first.toStdString())
                << i;
            EXPECT_EQ(popups->popups[i].text.toStdString(), titlesAndTexts[i].second.toStdString())
                << i;
        }
    }
};

// The slow cases (time-outs) and those without a transport of their own run over TCP only.
class CalibrationTcp : public Calibration {};

TEST_P(Calibration, WhiteTargetFactorsReachTheEepromFollowedByTheTableAndGo) {
    wipeRootTable(sim->sensor);
    const vsim::Channels raw = whiteRaw();
    const int spread =
        *std::max_element(raw.begin(), raw.end()) - *std::min_element(raw.begin(), raw.end());
    ASSERT_LT(spread, 700);
    const auto cf = expectedFactors();

    const CalibrationRun run = calibrate();

    EXPECT_EQ(log().orders(), ordersOf(100, true, 3));
    EXPECT_FALSE(run.timeoutShown);
    expectPopups({{"SEND POWER", kInfoWhiteTarget},
                  {"CONFIRM CALCULATION!", kConfirmCalculation},
                  {"CALIBRATION PASSED!", kCalibrationPassed}});
    EXPECT_EQ(popups->popups[0].kind, "confirm");
    EXPECT_EQ(popups->popups[1].kind, "confirm");
    EXPECT_EQ(meanR, raw[0]);
    EXPECT_EQ(meanG, raw[1]);
    EXPECT_EQ(meanB, raw[2]);
    EXPECT_EQ(meanD, spread);
    expectFactorsOnPageAndInSensor(cf);
    EXPECT_TRUE(sim->sensor.eeprom().root == vsim::cubeRootTable());

    // CALCULATE blinks every five frames while the page's buttons are dimmed, and ends grey.
    ASSERT_EQ(run.calcColour.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(run.calcColour[i], (i / 5) % 2 == 0 ? kRed : kGrey) << "frame " << i;
    EXPECT_TRUE(run.dimmed);
    EXPECT_EQ(ui::buttonColor(CALIBP1_CALC), kGrey);
    for (int c : {int(CALIBP1_CALC), int(CALIBP1_SEND), int(CALIBP1_GET), int(MAINP_GO)})
        EXPECT_FALSE(ui::isDimmed(c));

    // Nothing waiting to run gets in while the sensor writes its EEPROM: both timers, due
    // in the middle of the half-second pauses, ran only after them.
    EXPECT_GE(run.dueInFirstPause - run.factorsSeen, 0.5);
    EXPECT_GE(run.dueInSecondPause - run.lastChunkSeen, 0.5);

    // The live loop ran until STOP and left the last frame on the page.
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(ui::intValue(CALIBP1_RAWRED), raw[0]);
    EXPECT_EQ(ui::intValue(CALIBP1_RAWBLUE), raw[2]);
    EXPECT_EQ(ui::intValue(CALIBP1_RAWDELTA), spread);
    EXPECT_EQ(ui::intValue(CALIBP1_CALRED), dataR);
    EXPECT_EQ(ui::intValue(DATAP_RED), dataR);
}

TEST_P(Calibration, FailedFactorWriteIsNoSuccessAndSendsNoTable) {
    ASSERT_TRUE(sim->fault("corrupt 30 5"));  // the echo of the red factor differs
    const CalibrationRun run = calibrate();
    EXPECT_EQ(log().orders(), ordersOf(100, false, 3));
    expectPopups({{"SEND POWER", kInfoWhiteTarget}, {"CONFIRM CALCULATION!", kConfirmCalculation}});
    EXPECT_TRUE(run.timeoutShown);  // the time-out reaction alone told of the failure
}

TEST_P(Calibration, DeclinedWhiteTargetDoesNothingAtAll) {
    popups->confirmAnswers = {false};
    const vsim::Eeprom before = sim->sensor.eeprom();
    calibrate();
    expectPopups({{"SEND POWER", kInfoWhiteTarget}});
    EXPECT_TRUE(log().requests().empty());
    EXPECT_TRUE(sim->sensor.eeprom() == before);
    for (int c : {CALIBP1_CALC, CALIBP1_SEND, CALIBP1_GET}) EXPECT_FALSE(ui::isDimmed(c));
}

// Declining the parameters skips the measurement only: the factors typed on the page go to
// the sensor, then the table, then GO.
TEST_P(Calibration, DeclinedParametersStillSendTheTypedFactorsTheTableAndGo) {
    test::typeNumber(CALIBP1_CFRED, 1001);
    test::typeNumber(CALIBP1_CFGREEN, 1002);
    test::typeNumber(CALIBP1_CFBLUE, 1003);
    wipeRootTable(sim->sensor);
    popups->confirmAnswers = {true, false};

    calibrate();

    EXPECT_EQ(log().orders(), ordersOf(0, true, 3));
    expectPopups({{"SEND POWER", kInfoWhiteTarget},
                  {"CONFIRM CALCULATION!", kConfirmCalculation},
                  {"INFO!",
                   "Please insert the right values and press \n CALCULATE CALIBRATION FACTORS "
                   "again."}});
    expectFactorsOnPageAndInSensor({1001, 1002, 1003});
    EXPECT_TRUE(sim->sensor.eeprom().root == vsim::cubeRootTable());
}

// Four of the hundred frames never come, two of them in a row. The measurement goes on,
// and the means are taken over the 96 that did, so the factors are those of the white
// target, not 4 % too high.
TEST_P(CalibrationTcp, FramesTheSensorMissesCountForNothing) {
    ASSERT_TRUE(sim->fault("drop 5 every 49"));  // frames 49 and 98 of the measurement
    ASSERT_TRUE(sim->fault("drop 5 every 50"));  // frames 50 and 100
    const vsim::Channels raw = whiteRaw();

    const CalibrationRun run = calibrate();

    EXPECT_EQ(log().orders(), ordersOf(100, true, 3));
    EXPECT_TRUE(run.timeoutShown);  // each missing frame was reported
    EXPECT_EQ(meanR, raw[0]);
    EXPECT_EQ(meanG, raw[1]);
    EXPECT_EQ(meanB, raw[2]);
    expectFactorsOnPageAndInSensor(expectedFactors());
    EXPECT_EQ(popups->count("CALIBRATION PASSED!", kCalibrationPassed), 1);
}

constexpr const char* kSensorSilent =
    " The sensor did not answer 3 requests in a row. \n The calibration was ended; nothing was "
    "written to the sensor. \n Check the connection to the sensor! ";
constexpr const char* kCalibrationStopped =
    " The calibration was stopped. \n Nothing was written to the sensor. ";

// A sensor that falls silent ends the measurement at the third request in a row without an
// answer (9 s), not after a hundred (300 s): the time-out reaction, a message, nothing
// written, no live loop.
TEST_P(Calibration, SilentSensorEndsTheMeasurementAfterThreeTimeOuts) {
    const vsim::Eeprom before = sim->sensor.eeprom();
    sim->faults.setSilent(true);
    QObject context;
    QTimer::singleShot(30000, &context, [&] {
        ADD_FAILURE() << "still measuring 30 s after the sensor fell silent";
        sim->faults.setSilent(false);  // the rest of the run takes seconds then
    });

    const double started = ui::timer();
    const CalibrationRun run = calibrate();
    const double took = ui::timer() - started;

    EXPECT_EQ(log().orders(), std::vector<int>(3, 5));
    EXPECT_LT(took, 11.0);  // three 3 s waits; a fourth would end at 12 s
    expectPopups({{"SEND POWER", kInfoWhiteTarget},
                  {"CONFIRM CALCULATION!", kConfirmCalculation},
                  {"ATTENTION!", kSensorSilent}});
    EXPECT_TRUE(sim->sensor.eeprom() == before);
    EXPECT_EQ(ui::intValue(CALIBP1_CFRED), 1024);  // nothing computed from three requests
    EXPECT_EQ(status(), "TIMEOUT");
    EXPECT_EQ(dataStatus(), "TIMEOUT");
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(run.liveFrames, 0);
    EXPECT_TRUE(run.dimmed);
    EXPECT_EQ(ui::buttonColor(CALIBP1_CALC), kGrey);
    for (int c : {int(CALIBP1_CALC), int(CALIBP1_SEND), int(CALIBP1_GET), int(MAINP_GO)})
        EXPECT_FALSE(ui::isDimmed(c)) << c;
}

// STOP (the button, or F12) ends the measurement after the frame it came in: nothing is
// written, no live loop follows, and CALCULATE, red at that frame, is grey again.
TEST_P(Calibration, StopEndsTheMeasurement) {
    const vsim::Eeprom before = sim->sensor.eeprom();
    const CalibrationRun run = calibrate(3, 12);
    EXPECT_EQ(log().orders(), std::vector<int>(12, 5));
    ASSERT_EQ(run.calcColour.size(), 12u);
    EXPECT_EQ(run.calcColour[11], kRed);
    expectPopups({{"SEND POWER", kInfoWhiteTarget},
                  {"CONFIRM CALCULATION!", kConfirmCalculation},
                  {"INFO!", kCalibrationStopped}});
    EXPECT_TRUE(sim->sensor.eeprom() == before);
    EXPECT_FALSE(run.timeoutShown);
    EXPECT_NE(status(), "TIMEOUT");
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(run.liveFrames, 0);
    EXPECT_EQ(ui::buttonColor(CALIBP1_CALC), kGrey);
    for (int c : {int(CALIBP1_CALC), int(CALIBP1_SEND), int(CALIBP1_GET), int(MAINP_GO)})
        EXPECT_FALSE(ui::isDimmed(c)) << c;
}

// Answers that are no data frames count as missing: they do not skew the means.
TEST_P(CalibrationTcp, AnswersThatAreNoDataFramesCountForNothing) {
    // Four answers name another order and carry a red reading far off the target's.
    ASSERT_TRUE(sim->fault("corrupt 5 3 77 every 25"));
    ASSERT_TRUE(sim->fault("corrupt 5 18 15 every 25"));
    const vsim::Channels raw = whiteRaw();
    calibrate();
    EXPECT_EQ(meanR, raw[0]);
    EXPECT_EQ(meanG, raw[1]);
    EXPECT_EQ(meanB, raw[2]);
    expectFactorsOnPageAndInSensor(expectedFactors());
    EXPECT_EQ(popups->count("CALIBRATION PASSED!", kCalibrationPassed), 1);
}

constexpr const char* kNoFrames =
    " No data arrived from the sensor. \n Calibration is not possible. \n Check the connection "
    "to the sensor! ";

// Not one of the hundred frames comes: the sensor closes the connection at the first
// request, and the requests after it fail at once. No factors can be computed from nothing;
// the page keeps those it showed, the sensor keeps its own, and the run ends at the third
// failed request instead of waiting out a hundred frames.
TEST_P(CalibrationTcp, NoFrameAtAllLeavesTheFactorsAndEndsAtOnce) {
    test::typeNumber(CALIBP1_CFRED, 1010);
    test::typeNumber(CALIBP1_CFGREEN, 1020);
    test::typeNumber(CALIBP1_CFBLUE, 1030);
    ASSERT_TRUE(sim->fault("close 5 once"));
    const vsim::Eeprom before = sim->sensor.eeprom();

    const double started = ui::timer();
    const CalibrationRun run = calibrate();

    EXPECT_LT(ui::timer() - started, 30.0);          // a hundred time-outs would take 300 s
    EXPECT_EQ(log().orders(), std::vector<int>{5});  // nothing reaches a closed connection
    expectPopups({{"SEND POWER", kInfoWhiteTarget},
                  {"CONFIRM CALCULATION!", kConfirmCalculation},
                  {"TCP Client", "Server has closed connection!"},
                  {"ATTENTION!", kSensorSilent}});
    EXPECT_EQ(ui::intValue(CALIBP1_CFRED), 1010);
    EXPECT_EQ(ui::intValue(CALIBP1_CFGREEN), 1020);
    EXPECT_EQ(ui::intValue(CALIBP1_CFBLUE), 1030);
    EXPECT_TRUE(sim->sensor.eeprom() == before);
    EXPECT_EQ(status(), "LINK CLOSED: TRY TO CONNECT");
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(poll, 0);
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    EXPECT_EQ(ui::buttonColor(CALIBP1_CALC), kGrey);
    for (int c : {int(CALIBP1_CALC), int(CALIBP1_SEND), int(CALIBP1_GET), int(MAINP_GO)})
        EXPECT_FALSE(ui::isDimmed(c)) << c;
    EXPECT_TRUE(run.dimmed);
}

// Every answer comes, but none is a data frame: the same outcome over a working link. The
// factors shown go to the sensor again, then the table and GO, as after any refusal.
TEST_P(Calibration, NoDataFrameAmongTheAnswersComputesNoFactors) {
    test::typeNumber(CALIBP1_CFRED, 1010);
    test::typeNumber(CALIBP1_CFGREEN, 1020);
    test::typeNumber(CALIBP1_CFBLUE, 1030);
    ASSERT_TRUE(sim->fault("corrupt 5 3 77"));  // every answer names another order
    wipeRootTable(sim->sensor);

    calibrate();

    EXPECT_EQ(log().orders(), ordersOf(100, true, 3));
    expectPopups({{"SEND POWER", kInfoWhiteTarget},
                  {"CONFIRM CALCULATION!", kConfirmCalculation},
                  {"ATTENTION!", kNoFrames}});
    expectFactorsOnPageAndInSensor({1010, 1020, 1030});
    EXPECT_TRUE(sim->sensor.eeprom().root == vsim::cubeRootTable());
    EXPECT_EQ(status().rfind("FRAMES REJECTED: ", 0), 0u) << status();
}

// The sensor hangs up in the middle of the measurement, and the requests after it fail at
// once. The third ends the measurement: nothing is computed from the 39 frames that came,
// so the page keeps its factors and the sensor its own; no table follows and no live loop
// starts: the operator is sent to the interface page.
TEST_P(CalibrationTcp, LinkClosedDuringTheMeasurementWritesNothing) {
    ASSERT_TRUE(sim->fault("close 5 every 40"));  // the 40th frame of the measurement
    const vsim::Eeprom before = sim->sensor.eeprom();

    const double started = ui::timer();
    const CalibrationRun run = calibrate();

    EXPECT_LT(ui::timer() - started, 30.0);  // sixty time-outs would take 180 s
    EXPECT_EQ(log().orders(), std::vector<int>(40, 5));
    expectPopups({{"SEND POWER", kInfoWhiteTarget},
                  {"CONFIRM CALCULATION!", kConfirmCalculation},
                  {"TCP Client", "Server has closed connection!"},
                  {"ATTENTION!", kSensorSilent}});
    EXPECT_EQ(ui::intValue(CALIBP1_CFRED), 1024);
    EXPECT_EQ(ui::intValue(CALIBP1_CFGREEN), 1024);
    EXPECT_EQ(ui::intValue(CALIBP1_CFBLUE), 1024);
    EXPECT_TRUE(sim->sensor.eeprom() == before);
    EXPECT_EQ(status(), "LINK CLOSED: TRY TO CONNECT");
    EXPECT_EQ(dataStatus(), "LINK CLOSED: TRY TO CONNECT");
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(poll, 0);
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    EXPECT_EQ(run.liveFrames, 0);
    for (int c : {int(CALIBP1_CALC), int(CALIBP1_SEND), int(CALIBP1_GET), int(MAINP_GO)})
        EXPECT_FALSE(ui::isDimmed(c)) << c;
}

// A refused calculation leaves the factors the page showed, and those are what is sent.
TEST_P(CalibrationTcp, RefusedCalculationSendsTheFactorsShownBefore) {
    test::typeNumber(CALIBP1_CFRED, 1010);
    test::typeNumber(CALIBP1_CFGREEN, 1020);
    test::typeNumber(CALIBP1_CFBLUE, 1030);
    test::typeNumber(CALIBP1_MAXDELTA, 100);  // the white target's raw spread is larger

    calibrate();

    EXPECT_EQ(log().orders(), ordersOf(100, true, 3));
    EXPECT_EQ(popups->count("CALIBRATION PASSED!", kCalibrationPassed), 0);
    EXPECT_EQ(popups->popups.back().title, "ATTENTION!");
    expectFactorsOnPageAndInSensor({1010, 1020, 1030});
}

constexpr const char* kMaximumDelta =
    " The maximum delta of the raw data values RED,GREEN and BLUE is to high. \n Calibration is "
    "not possible. \n Verify, that the sensor shines on a WHITE target! \n Increase MAXIMUM "
    "DELTA OF RAW DATAS! ";
constexpr const char* kCFOutOfRange =
    " One of the calibration factor is out of range. \n Calibration is not possible. \n Verify, "
    "that the senor shines on a WHITE target! \n Choose a proper POWER value. ";

QString factorsNotRead(int r, int g, int b) {
    return QString(
               " No factors were written to the sensor: \n the fields hold RED %1, GREEN %2, "
               "BLUE %3, \n which were not read from this sensor, \n so the sensor keeps its own "
               "factors. \n GET reads them. ")
        .arg(r)
        .arg(g)
        .arg(b);
}

// A calculation that fails leaves the fields as they were, and only factors this sensor gave
// go back to it: the page's start-up values never do, nor factors read before the last
// connection, which may have reached another sensor. The live loop follows all the same.
TEST_P(Calibration, FailedCalculationWritesOnlyFactorsReadFromThisSensor) {
    tell(sim->sensor, 30, {1100, 950, 1200});  // the sensor's own, from its last calibration
    struct Failure {
        const char* what;
        int setValue, maxDelta;
        const char* message;
    };
    const Failure failures[] = {
        {"spread above the maximum", kSetValue, 100, kMaximumDelta},
        {"factor out of range", 4000, 700, kCFOutOfRange},
    };
    auto failToCalibrate = [&](const Failure& f) {
        test::typeNumber(CALIBP1_SETVALUE, f.setValue);
        test::typeNumber(CALIBP1_MAXDELTA, f.maxDelta);
        wipeRootTable(sim->sensor);
        popups->popups.clear();
        calibrate();
    };
    auto expectNothingWritten = [&](const Failure& f, const vsim::Triple& fields,
                                    const vsim::Triple& sensors) {
        EXPECT_EQ(requestsOf(log(), 30).size(), 0u);
        EXPECT_EQ(log().orders(), std::vector<int>(103, 5));  // the measurement, then GO
        expectPopups({{"SEND POWER", kInfoWhiteTarget},
                      {"CONFIRM CALCULATION!", kConfirmCalculation},
                      {"ATTENTION!", f.message},
                      {"ATTENTION!", factorsNotRead(fields[0], fields[1], fields[2])}});
        EXPECT_EQ(sim->sensor.eeprom().cf, sensors);
        EXPECT_TRUE(tableIsZero(sim->sensor.eeprom().root));
        EXPECT_EQ(ui::intValue(CALIBP1_CFRED), fields[0]);
        EXPECT_EQ(ui::intValue(CALIBP1_CFGREEN), fields[1]);
        EXPECT_EQ(ui::intValue(CALIBP1_CFBLUE), fields[2]);
    };

    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        failToCalibrate(f);
        expectNothingWritten(f, {1024, 1024, 1024}, {1100, 950, 1200});
    }

    // Read from the sensor: its own factors go back to it, then the table, as after any
    // refusal.
    click(CALIBP1_GET);
    failToCalibrate(failures[0]);
    EXPECT_EQ(log().orders(), ordersOf(100, true, 3));
    expectFactorsOnPageAndInSensor({1100, 950, 1200});
    EXPECT_TRUE(sim->sensor.eeprom().root == vsim::cubeRootTable());
    EXPECT_EQ(popups->popups.back().text, kMaximumDelta);

    // A new connection: whatever answers now holds factors of its own.
    tell(sim->sensor, 30, {1010, 1020, 1030});
    click(MAINP_TAB_INTERFACE);
    click(INTERFACEP_TRY);
    ASSERT_EQ(comecho, 1) << status();
    click(MAINP_TAB_CALIB);
    SCOPED_TRACE("after a new connection");
    failToCalibrate(failures[1]);
    expectNothingWritten(failures[1], {1100, 950, 1200}, {1010, 1020, 1030});
}

// GO from another page: the calibration page follows every frame all the same.
TEST_P(CalibrationTcp, LiveLoopKeepsTheHiddenCalibrationPageCurrent) {
    click(MAINP_TAB_PARA1);
    int frames = 0;
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) == 5 && ++frames == 3) QTimer::singleShot(0, [] { click(MAINP_STOP); });
    };
    click(MAINP_GO);
    log().onRequest = nullptr;

    ASSERT_EQ(frames, 3);
    EXPECT_FALSE(ui::isPanelVisible(calibpanel1));
    const vsim::Channels raw = whiteRaw();
    EXPECT_EQ(ui::intValue(CALIBP1_RAWRED), raw[0]);
    EXPECT_EQ(ui::intValue(CALIBP1_RAWGREEN), raw[1]);
    EXPECT_EQ(ui::intValue(CALIBP1_RAWBLUE), raw[2]);
    // Calibrated by the sensor: dark offset off, factor 1024 from the factory.
    const vsim::Triple dark = sim->sensor.eeprom().offsets;
    EXPECT_EQ(ui::intValue(CALIBP1_CALRED), raw[0] - dark[0]);
    EXPECT_EQ(ui::intValue(CALIBP1_CALGREEN), raw[1] - dark[1]);
    EXPECT_EQ(ui::intValue(CALIBP1_CALBLUE), raw[2] - dark[2]);
    EXPECT_EQ(ui::intValue(CALIBP1_RAWDELTA), *std::max_element(raw.begin(), raw.end()) -
                                                  *std::min_element(raw.begin(), raw.end()));
}

// SEND writes the page's factors without the table; GET reads factors and offsets back.
TEST_P(Calibration, SendAndGetMoveTheFactorsAlone) {
    test::typeNumber(CALIBP1_CFRED, 900);
    test::typeNumber(CALIBP1_CFGREEN, 1100);
    test::typeNumber(CALIBP1_CFBLUE, 1250);
    log().clear();
    click(CALIBP1_SEND);
    EXPECT_EQ(log().orders(), std::vector<int>{30});
    EXPECT_EQ(comecho, 1);
    expectFactorsOnPageAndInSensor({900, 1100, 1250});

    tell(sim->sensor, 31, {21, 22, 23});  // offsets written by someone else
    ui::setValue(CALIBP1_CFRED, 1);
    ui::setValue(CALIBP1_CFGREEN, 2);
    ui::setValue(CALIBP1_CFBLUE, 3);
    ui::setValue(CALIBP2_REDDISP, 5);
    log().clear();
    click(CALIBP1_GET);
    EXPECT_EQ(log().orders(), std::vector<int>{32});
    EXPECT_EQ(ui::intValue(CALIBP1_CFRED), 900);
    EXPECT_EQ(ui::intValue(CALIBP1_CFGREEN), 1100);
    EXPECT_EQ(ui::intValue(CALIBP1_CFBLUE), 1250);
    EXPECT_EQ(ui::intValue(CALIBP2_REDOFFSET), 21);
    EXPECT_EQ(ui::intValue(CALIBP2_GREENOFFSET), 22);
    EXPECT_EQ(ui::intValue(CALIBP2_BLUEOFFSET), 23);
    EXPECT_EQ(ui::intValue(CALIBP2_REDDISP), 5);  // the displays keep the last detection
    EXPECT_EQ(cfgruen, 1100);
    EXPECT_EQ(blueOffset, 23);
}

// The page as it starts (its own SET VALUE and MAXIMUM DELTA) against the simulator's white
// target with its noise, as the user's guide has it done: POWER 1 and POWER 2 lowered on
// PARA 1 to 370, then sent to RAM, before CALCULATE. Typed without the SEND, the lower power
// never reaches the sensor and the calibration fails on the factory power.
class GuideCalibration : public Calibration {
protected:
    void SetUp() override {
        CalibLinks::SetUp();
        sim->sensor.scene().setFixed(kWhite);
    }
};

TEST_P(GuideCalibration, WhiteTargetPassesWithThePagesDefaultsOnceThePowerIsSentToRam) {
    EXPECT_EQ(ui::intValue(CALIBP1_SETVALUE), 2000);
    EXPECT_EQ(ui::intValue(CALIBP1_MAXDELTA), 200);
    struct Case {
        bool sendToRam;
        const char* lastTitle;
        const char* lastText;
    };
    for (const Case& c : {Case{false, "ATTENTION!", kMaximumDelta},
                          Case{true, "CALIBRATION PASSED!", kCalibrationPassed}}) {
        SCOPED_TRACE(c.sendToRam ? "POWER sent to RAM" : "POWER typed only");
        click(MAINP_TAB_PARA1);
        for (int slider : {PARAP1_POWER1, PARAP1_POWER2}) {  // dragged and let go at 370
            auto* s = ui::controlWidget(slider)->findChild<QSlider*>();
            ASSERT_NE(s, nullptr);
            s->setValue(370);
        }
        if (c.sendToRam) {
            click(MAINP_RAM);
            click(MAINP_SEND);
            ASSERT_EQ(comecho, 1) << status();
            EXPECT_EQ(sim->sensor.ram()[Power1], 370);
            EXPECT_EQ(sim->sensor.ram()[Power2], 370);
        }
        click(MAINP_TAB_CALIB);
        popups->popups.clear();
        calibrate();
        // The outcome is the third message, after the two questions.
        ASSERT_GE(popups->popups.size(), 3u);
        EXPECT_EQ(popups->popups[2].title.toStdString(), c.lastTitle);
        EXPECT_EQ(popups->popups[2].text.toStdString(), c.lastText);
    }
    // The factors written are the page's, each inside the accepted 750..1300.
    const int page[3] = {ui::intValue(CALIBP1_CFRED), ui::intValue(CALIBP1_CFGREEN),
                         ui::intValue(CALIBP1_CFBLUE)};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(sim->sensor.eeprom().cf[c], page[c]) << c;
        EXPECT_GE(page[c], 750) << c;
        EXPECT_LE(page[c], 1300) << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Links, Calibration, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);
INSTANTIATE_TEST_SUITE_P(Links, GuideCalibration, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);
INSTANTIATE_TEST_SUITE_P(Link, CalibrationTcp, ::testing::Values(Transport::Tcp), linkName);

}  // namespace
}  // namespace test

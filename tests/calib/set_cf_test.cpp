// The factor check of the white-light calibration on the real page, and the page's live
// values: what SetCF accepts, what it says when it refuses, and what it leaves alone.
#include <string>

#include "app/startup.h"
#include "calib/white_light.h"
#include "display/live.h"
#include "params/calib_state.h"
#include "params/variables.h"
#include "support/app_fixture.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

constexpr const char* kMaximumDelta =
    " The maximum delta of the raw data values RED,GREEN and BLUE is to high. \n Calibration is "
    "not possible. \n Verify, that the sensor shines on a WHITE target! \n Increase MAXIMUM "
    "DELTA OF RAW DATAS! ";
constexpr const char* kOutOfRange =
    " One of the calibration factor is out of range. \n Calibration is not possible. \n Verify, "
    "that the senor shines on a WHITE target! \n Choose a proper POWER value. ";

class CalibPage : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        earlierFactors();
    }
    // Factors from an earlier calibration, on the page and in memory.
    static void earlierFactors() {
        cfrot = 1000, cfgruen = 1001, cfblau = 1002;
        ui::setValue(CALIBP1_CFRED, 1000);
        ui::setValue(CALIBP1_CFGREEN, 1001);
        ui::setValue(CALIBP1_CFBLUE, 1002);
    }
};

enum Outcome { Pass, Delta, Range };

struct CfCase {
    const char* what;
    uint16_t setvalue, maxdelta;
    uint16_t meanR, meanG, meanB, meanD;
    Outcome outcome;
    uint16_t r, g, b;  // the factors worked out by hand when they pass
};

// Factor = set value * 1024 / mean, truncated; 750 and 1300 themselves pass.
const CfCase kCases[] = {
    {"worked example", 2000, 100, 2000, 1600, 2500, 10, Pass, 1024, 1280, 819},
    {"1300.3 is 1300, passes", 2000, 100, 1575, 2000, 2000, 0, Pass, 1300, 1024, 1024},
    {"1301 fails", 2000, 100, 1574, 2000, 2000, 0, Range, 0, 0, 0},
    {"749 fails", 2000, 100, 2731, 2000, 2000, 0, Range, 0, 0, 0},
    {"750 passes", 2000, 100, 2730, 2000, 2000, 0, Pass, 750, 1024, 1024},
    {"green 1301 fails", 2000, 100, 2000, 1574, 2000, 0, Range, 0, 0, 0},
    {"blue 749 fails", 2000, 100, 2000, 2000, 2731, 0, Range, 0, 0, 0},
    // 66782 would be 1246 as a 16-bit word, inside the range: it must fail all the same.
    {"66782 fails, not wrapped", 3000, 100, 46, 2930, 2930, 0, Range, 0, 0, 0},
    {"mean 0 counts as 1", 1, 100, 0, 1, 1, 0, Pass, 1024, 1024, 1024},
    {"spread equal to maximum passes", 2000, 50, 2000, 2000, 2000, 50, Pass, 1024, 1024, 1024},
    // The spread is judged first: the out-of-range red never gets a message of its own.
    {"spread above maximum fails first", 2000, 50, 46, 2000, 2000, 51, Delta, 0, 0, 0},
};

TEST_F(CalibPage, SetCFAcceptsFactorsFrom750To1300AfterTheSpreadTest) {
    for (const CfCase& c : kCases) {
        SCOPED_TRACE(c.what);
        test::ScriptedResponder popups;
        ui::setValue(CALIBP1_SETVALUE, c.setvalue);
        ui::setValue(CALIBP1_MAXDELTA, c.maxdelta);
        meanR = c.meanR, meanG = c.meanG, meanB = c.meanB, meanD = c.meanD;

        const bool passed = SetCF();

        EXPECT_EQ(setvalue, c.setvalue);  // both limits come from the page
        EXPECT_EQ(maxdelta, c.maxdelta);
        EXPECT_EQ(passed, c.outcome == Pass);
        if (c.outcome == Pass) {
            // Success is announced by the sequence once the factors are in the sensor.
            EXPECT_TRUE(popups.popups.empty());
            EXPECT_EQ(cfrot, c.r);
            EXPECT_EQ(cfgruen, c.g);
            EXPECT_EQ(cfblau, c.b);
            EXPECT_EQ(ui::intValue(CALIBP1_CFRED), c.r);
            EXPECT_EQ(ui::intValue(CALIBP1_CFGREEN), c.g);
            EXPECT_EQ(ui::intValue(CALIBP1_CFBLUE), c.b);
        } else {
            ASSERT_EQ(popups.popups.size(), 1u);
            EXPECT_EQ(popups.popups[0].kind, "message");
            EXPECT_EQ(popups.popups[0].title, "ATTENTION!");
            EXPECT_EQ(popups.popups[0].text, c.outcome == Delta ? kMaximumDelta : kOutOfRange);
            // The old factors stay, in memory and on the page.
            EXPECT_EQ(cfrot, 1000);
            EXPECT_EQ(cfgruen, 1001);
            EXPECT_EQ(cfblau, 1002);
            EXPECT_EQ(ui::intValue(CALIBP1_CFRED), 1000);
            EXPECT_EQ(ui::intValue(CALIBP1_CFGREEN), 1001);
            EXPECT_EQ(ui::intValue(CALIBP1_CFBLUE), 1002);
        }
        earlierFactors();  // for the next case
    }
}

// Raw bars and spread from the raw channels, calibrated bars from the sensor's calibrated
// channels, which differ from the raw ones whenever the factors are not 1024.
TEST_F(CalibPage, LiveValuesShowRawSpreadAndCalibratedChannels) {
    dataRawR = 900, dataRawG = 1200, dataRawB = 1000;
    dataR = 1100, dataG = 1090, dataB = 1080;
    SetPanelCalibData();
    EXPECT_EQ(deltaraw, 300);
    EXPECT_EQ(ui::intValue(CALIBP1_RAWDELTA), 300);
    EXPECT_EQ(ui::intValue(CALIBP1_RAWRED), 900);
    EXPECT_EQ(ui::intValue(CALIBP1_RAWGREEN), 1200);
    EXPECT_EQ(ui::intValue(CALIBP1_RAWBLUE), 1000);
    EXPECT_EQ(ui::intValue(CALIBP1_CALRED), 1100);
    EXPECT_EQ(ui::intValue(CALIBP1_CALGREEN), 1090);
    EXPECT_EQ(ui::intValue(CALIBP1_CALBLUE), 1080);
}

}  // namespace

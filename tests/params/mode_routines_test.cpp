// The mode routines as the operator meets them: a change on a parameter page and what the
// whole user interface does with it.
#include <functional>
#include <memory>

#include "app/startup.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "params/modes.h"
#include "params/panel_values.h"
#include "params/variables.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

// Colours are plain 0xRRGGBB values, compared with what the toolkit reports for row labels: green
// marks a row below or at MAXCOL-No, red a row above it.
constexpr int kGreen = 0x008000, kRed = 0xFF0000;
// Both warning texts go to the responder's count() together with the title "INFO!", so rewording a
// warning in the program means changing its copy here as well.
constexpr const char* kMaxColWarning =
    " ATTENTION! \n \n MAXCOL-No. IS TOO HIGH \n DECREASE MAXCOL-No. OR SWITCH TO OUTMODE=BINARY";
constexpr const char* kGroupWarning =
    " ATTENTION! \n If OUTMODE=DIRECT HI or DIRECT LO: \n 5 groups are possible! GROUP 0,1,2,3,4. "
    "\n If OUTMODE=BINARY: \n 31 groups are possible. GROUP 0,1,2.....30.";
const int kOutLeds[5] = {DATAP_OUT0, DATAP_OUT1, DATAP_OUT2, DATAP_OUT3, DATAP_OUT4};
// COL5 dims these three together and leaving it undims them together.
const int kGroupControls[3] = {PARAP2_COLORGROUPS, PARAP2_GROUPTABLE, PARAP2_GROUPRESET};

// Starts the user interface without a sensor for every test and puts a scripted responder in place
// of the operator for popups. Two kinds of input matter in the tests: test::chooseValue and
// test::typeNumber act as the operator and run the mode routines, while ui::setValue just changes
// the control, as a parameter read does.
class ModeRoutines : public test::StartedWithoutSensor {
protected:
    void SetUp() override {
        StartedWithoutSensor::SetUp();
        popups = std::make_unique<test::ScriptedResponder>();
    }
    void TearDown() override {
        // The responder is created after the base set-up, so it goes first here, before the panels
        // are taken down.
        popups.reset();
        PanelsTest::TearDown();
    }
    // Counts since popups->popups was last cleared, which is why tests with several steps clear
    // that list in between.
    int maxColWarnings() const { return popups->count("INFO!", kMaxColWarning); }
    int groupWarnings() const { return popups->count("INFO!", kGroupWarning); }
    // Gives the trigger ring as "label=value" in ring order, so one comparison catches a missing
    // item, a duplicate, a wrong order and a label paired with the wrong value.
    static QStringList triggerItems() {
        QStringList items;
        for (int i = 0; i < ui::itemCount(PARAP1_TRIGGER); ++i)
            items << QString("%1=%2")
                         .arg(ui::itemLabel(PARAP1_TRIGGER, i))
                         .arg(ui::itemValue(PARAP1_TRIGGER, i));
        return items;
    }
    std::unique_ptr<test::ScriptedResponder> popups;
};

const QStringList kAllTriggers = {"CONT=0", "SELF=1", "EXT1=2", "EXT2=3", "EXT3=4", "EXT4=5"};

// OFF shows and sends 0; leaving OFF brings back the operator's values, also when other
// mode routines ran in between.
TEST_F(ModeRoutines, LedModeOffZeroesThePowerSlidersAndLeavingItRestoresThem) {
    ui::setValue(PARAP1_POWER1, 700);
    ui::setValue(PARAP1_POWER2, 300);
    test::chooseValue(PARAP1_LEDMODE, 3);  // OFF
    for (int s : {PARAP1_POWER1, PARAP1_POWER2}) {
        EXPECT_EQ(ui::intValue(s), 0);
        EXPECT_TRUE(ui::isDimmed(s));
    }
    // Panel values reach the para variables through this call, so it has to come before paraPower1
    // is looked at.
    GetPanelValues();
    EXPECT_EQ(paraPower1, 0);              // what SEND would send
    // The sliders stand at 0 during this second run. If the routine remembered those zeros as the
    // operator's values, the 700 and 300 expected below would be lost.
    test::chooseValue(PARAP1_EXTEACH, 1);  // runs the power routine again while OFF
    test::chooseValue(PARAP1_LEDMODE, 1);  // AC
    EXPECT_EQ(ui::intValue(PARAP1_POWER1), 700);
    EXPECT_EQ(ui::intValue(PARAP1_POWER2), 300);
    for (int s : {PARAP1_POWER1, PARAP1_POWER2}) EXPECT_FALSE(ui::isDimmed(s));
}

// Values that arrive from the sensor or a file while OFF is shown are the ones that stand.
TEST_F(ModeRoutines, PowerReadWhileOffIsKept) {
    ui::setValue(PARAP1_POWER1, 700);
    test::chooseValue(PARAP1_LEDMODE, 3);
    // 250 differs both from the 0 shown in OFF and from the 700 remembered on entering it, so the
    // final check tells which of the three values won.
    ui::setValue(PARAP1_POWER1, 250);  // as a parameter read sets it
    ui::setValue(PARAP1_LEDMODE, 0);
    // Setting LEDMODE with setValue runs no mode routine, so the routine is called by hand, as
    // after a parameter read.
    InitPowerMode();
    EXPECT_EQ(ui::intValue(PARAP1_POWER1), 250);
}

TEST_F(ModeRoutines, ExternalTeachTakesTheExternalTriggersAwayAndBackOnce) {
    ASSERT_EQ(triggerItems(), kAllTriggers);
    ui::setValue(PARAP1_TRIGGER, 3);       // EXT2, as a parameter read may leave it
    test::chooseValue(PARAP1_EXTEACH, 1);  // ON
    EXPECT_EQ(triggerItems(), (QStringList{"CONT=0", "SELF=1"}));
    // The selected EXT2 (value 3) has just left the ring, so the selection falls back to CONT,
    // value 0.
    EXPECT_EQ(ui::intValue(PARAP1_TRIGGER), 0);
    // Going from ON to STAT1 meets a ring that is already shortened: CONT and SELF must survive a
    // second removal.
    test::chooseValue(PARAP1_EXTEACH, 2);  // STAT1
    EXPECT_EQ(triggerItems(), (QStringList{"CONT=0", "SELF=1"}));
    // Round 0 puts the four external triggers back; rounds 1 and 2 choose OFF with the full ring
    // present and would show duplicates if items were appended without a check.
    for (int round = 0; round < 3; ++round) {  // OFF, however often, gives them back once
        test::chooseValue(PARAP1_EXTEACH, 0);
        EXPECT_EQ(triggerItems(), kAllTriggers) << round;
    }
    test::chooseValue(PARAP1_TRIGGER, 2);  // EXT1 is selectable again
    EXPECT_EQ(ui::intValue(PARAP1_TRIGGER), 2);
}

TEST_F(ModeRoutines, TriggerModeDecidesExternalTeachAndTheTriggerLed) {
    struct Case {
        int trigger;
        bool exteachDimmed;
        bool led;
    };
    // The cases run on one panel, so their order counts: CONT after EXT1 and SELF after EXT4 check
    // that external teach is undimmed again.
    const Case cases[] = {
        {2, true, true},    // EXT1: the trigger input is taken, external teach goes OFF
        {0, false, false},  // CONT
        {1, false, true},   // SELF
        {5, true, true},    // EXT4
        {1, false, true},
    };
    for (const Case& c : cases) {
        // An external trigger leaves external teach at 0, so STAT1 is put back for each case.
        // Choosing it as the operator would run the external teach routine, which keeps EXT1 to
        // EXT4 off the ring, and values 2 and 5 could then not be selected.
        ui::setValue(PARAP1_EXTEACH, 2);  // STAT1, set as a parameter read would
        test::chooseValue(PARAP1_TRIGGER, c.trigger);
        EXPECT_EQ(ui::isDimmed(PARAP1_EXTEACH), c.exteachDimmed) << c.trigger;
        EXPECT_EQ(ui::isVisible(DATAP_TRIGGER), c.led) << c.trigger;
        if (c.exteachDimmed)
            EXPECT_EQ(ui::intValue(PARAP1_EXTEACH), 0) << c.trigger;
        else
            EXPECT_EQ(ui::intValue(PARAP1_EXTEACH), 2) << c.trigger;
    }
}

TEST_F(ModeRoutines, Col5FixesOutputsAndGroupsAndLeavingItUndimsThem) {
    // Everything starts opposite to what COL5 demands (12 rows, OUTMODE 0, groups on, group
    // displays shown), so each check below needs a real change.
    ui::setValue(PARAP1_MAXCOLNO, 12);
    ui::setValue(PARAP1_OUTMODE, 0);
    ui::setValue(PARAP2_COLORGROUPS, 1);
    ui::setVisible(DATAP_GROUP, true);
    ui::showPanel(grpbigpanel);
    test::chooseValue(PARAP1_EVALMODE, 3);  // COL5
    EXPECT_EQ(ui::intValue(PARAP1_MAXCOLNO), 5);
    EXPECT_EQ(ui::intValue(PARAP1_OUTMODE), 1);
    EXPECT_EQ(ui::intValue(PARAP2_COLORGROUPS), 0);
    for (int c : {PARAP1_MAXCOLNO, PARAP1_OUTMODE}) EXPECT_TRUE(ui::isDimmed(c)) << c;
    for (int c : kGroupControls) EXPECT_TRUE(ui::isDimmed(c)) << c;
    for (int c : {DATAP_COLNO, DATAP_DELTAC, DATAP_GROUP}) EXPECT_FALSE(ui::isVisible(c)) << c;
    for (int led : kOutLeds) EXPECT_TRUE(ui::isVisible(led)) << led;
    EXPECT_FALSE(ui::isPanelVisible(grpbigpanel));
    EXPECT_EQ(ui::rowLabelColor(TTP_TABLE, 5), kGreen);  // five active rows
    EXPECT_EQ(ui::rowLabelColor(TTP_TABLE, 6), kRed);
    // More than five rows with OUTMODE 0 and groups off is a combination that is warned about.
    // COL5 starts from 12 rows and switches the groups off, so no popup may come from a
    // half-finished change.
    EXPECT_EQ(popups->popups.size(), 0u);

    test::chooseValue(PARAP1_EVALMODE, 1);  // BEST HIT: usable again, values stay
    EXPECT_EQ(ui::intValue(PARAP1_MAXCOLNO), 5);
    EXPECT_EQ(ui::intValue(PARAP1_OUTMODE), 1);
    EXPECT_EQ(ui::intValue(PARAP2_COLORGROUPS), 0);
    for (int c : {PARAP1_MAXCOLNO, PARAP1_OUTMODE}) EXPECT_FALSE(ui::isDimmed(c)) << c;
    for (int c : kGroupControls) EXPECT_FALSE(ui::isDimmed(c)) << c;
    for (int c : {DATAP_COLNO, DATAP_DELTAC}) EXPECT_TRUE(ui::isVisible(c)) << c;
    // OUTMODE is still 1 (BINARY), the same value under which COL5 showed these LEDs; outside COL5
    // it hides them.
    for (int led : kOutLeds) EXPECT_FALSE(ui::isVisible(led)) << led;
}

TEST_F(ModeRoutines, MaxColWarningOnlyWhenTheDirectOutputsCannotShowTheRows) {
    struct Case {
        int maxcol;
        int outmode;
        int groups;
        bool warned;
    };
    // A warning needs all three: more than five rows, an OUTMODE other than 1, and groups off.
    // Thus 6/0/0 warns, while 6/1/0, 6/0/1 and 5/0/0 each break one condition.
    const Case cases[] = {
        {6, 0, 0, true},  {6, 2, 0, true},
        {31, 0, 0, true}, {6, 1, 0, false},  // BINARY shows any row
        {6, 0, 1, false},                    // groups go to the outputs instead
        {5, 0, 0, false},                    // five outputs, five rows
    };
    for (const Case& c : cases) {
        popups->popups.clear();
        // OUTMODE and the groups are set without running their routines, so a counted warning
        // comes from the typed MAXCOL-No.
        ui::setValue(PARAP1_OUTMODE, c.outmode);
        ui::setValue(PARAP2_COLORGROUPS, c.groups);
        ui::setValue(PARAP1_MAXCOLNO, 0);  // so that the typed number is a change
        test::typeNumber(PARAP1_MAXCOLNO, c.maxcol);
        EXPECT_EQ(maxColWarnings(), c.warned ? 1 : 0)
            << c.maxcol << " outmode " << c.outmode << " groups " << c.groups;
        EXPECT_EQ(ui::intValue(PARAP1_MAXCOLNO), c.maxcol);  // a warning changes nothing
    }
}

TEST_F(ModeRoutines, GroupWarningShownOnceWithTheGroupPageInFront) {
    ui::setValue(PARAP2_COLORGROUPS, 1);
    // Cells are addressed by column, then row, both from 1. Groups 5 and 9 both exceed 4, the
    // highest group for direct outputs, yet two bad rows must give a single warning.
    ui::setCell(PARAP2_GROUPTABLE, 1, 3, 5.0);
    ui::setCell(PARAP2_GROUPTABLE, 1, 31, 9.0);
    ASSERT_TRUE(ui::isPanelVisible(parapanel1));
    test::chooseValue(PARAP1_OUTMODE, 2);  // DIRECT HI
    EXPECT_EQ(groupWarnings(), 1);
    EXPECT_TRUE(ui::isPanelVisible(parapanel2));
    EXPECT_FALSE(ui::isPanelVisible(parapanel1));
    EXPECT_EQ(ui::buttonColor(MAINP_TAB_PARA2), 0xC0C0C0);
    EXPECT_EQ(ui::cellValue(PARAP2_GROUPTABLE, 1, 3), 5);  // nothing is corrected

    // BINARY knows 31 groups; groups off, nothing to check.
    ShowChildPanelTab(2);
    popups->popups.clear();
    // Groups are still on and the table still holds 5 and 9, so BINARY alone accounts for the
    // silence. The next two lines switch the groups off and return to a direct mode, where the
    // groups being off accounts for it.
    test::chooseValue(PARAP1_OUTMODE, 1);
    ui::setValue(PARAP2_COLORGROUPS, 0);
    test::chooseValue(PARAP1_OUTMODE, 0);
    EXPECT_EQ(groupWarnings(), 0);
    EXPECT_TRUE(ui::isPanelVisible(parapanel1));
}

TEST_F(ModeRoutines, RowLabelsGreenForActiveRowsRedForTheRest) {
    const int rowTables[] = {TTP_TABLE, TAP_TABLE, PARAP2_GROUPTABLE};
    struct Case {
        int maxcol;
    };
    // The order matters: the case with 0 rows expects the hold table's failure row to keep the
    // green it got from the cases before.
    for (Case c : {Case{31}, Case{1}, Case{0}}) {
        ui::setValue(PARAP1_OUTMODE, 1);
        // The start value must differ from the typed one or nothing counts as changed: 30 before
        // 31, 2 before 1, 1 before 0.
        ui::setValue(PARAP1_MAXCOLNO, c.maxcol == 31 ? 30 : c.maxcol + 1);
        test::typeNumber(PARAP1_MAXCOLNO, c.maxcol);
        for (int t : rowTables)
            for (int row = 1; row <= 31; ++row)
                EXPECT_EQ(ui::rowLabelColor(t, row), row <= c.maxcol ? kGreen : kRed)
                    << "maxcol " << c.maxcol << " table " << t << " row " << row;
        // The hold table is one row lower; its failure row goes green with the first active
        // row and keeps its colour when no row is active.
        EXPECT_EQ(ui::rowLabelColor(PARAP2_HOLDTABLE, 1), kGreen) << c.maxcol;
        // Hold row n belongs to parameter row n - 1. With MAXCOL-No 1, hold rows 1 and 2 are green
        // and row 3 is red.
        for (int row = 2; row <= 32; ++row)
            EXPECT_EQ(ui::rowLabelColor(PARAP2_HOLDTABLE, row), row - 1 <= c.maxcol ? kGreen : kRed)
                << "maxcol " << c.maxcol << " hold row " << row;
    }
}

TEST_F(ModeRoutines, MinDistHidesTheColourToleranceHeader) {
    struct Case {
        int calcmode;
        int evalmode;
        bool col3;
        bool col4;
    };
    // In evaluation mode 2 the hidden header is the colour tolerance, whose column depends on the
    // calculation mode: column 3 (CTO or siTO) in modes 0 and 1, column 4 (TOL) in modes 2 and 3.
    // The last two cases use other evaluation modes and check that the hidden header returns.
    const Case cases[] = {
        {0, 2, false, true}, {1, 2, false, true}, {2, 2, true, false},
        {3, 2, true, false}, {3, 0, true, true},  {0, 1, true, true},
    };
    for (const Case& c : cases) {
        ui::setValue(PARAP1_CALCMODE, c.calcmode);
        // Consecutive cases choose evaluation mode 2 again with a new calculation mode and expect
        // a new result, so choosing the value already shown must still run the routine.
        test::chooseValue(PARAP1_EVALMODE, c.evalmode);
        EXPECT_EQ(ui::isColumnLabelVisible(TTP_TABLE, 3), c.col3)
            << c.calcmode << "/" << c.evalmode;
        EXPECT_EQ(ui::isColumnLabelVisible(TTP_TABLE, 4), c.col4)
            << c.calcmode << "/" << c.evalmode;
    }
}

TEST_F(ModeRoutines, CalculationModeNamesTheTeachColumnsSourcesAndDisplays) {
    struct Case {
        int mode;
        QStringList columns, sources, displays, projections;
        bool threeSides;
        double xyTop[2], intTop;
    };
    // Modes 2 and 3 open the three-sides view, and mode 0 comes last to check that it closes again
    // and that the X/Y names and ranges return.
    const Case cases[] = {
        {1,
         {"s", "i", "siTO", "M", "MTO"},
         {"s/i", "M", "s/i M"},
         {"s", "i", "M"},
         {},
         false,
         {10000, 4000},
         1200},
        {2,
         {"X", "Y", "INT", "TOL", ""},
         {"X/Y", "INT", "X/Y/INT"},
         {"X", "Y", "INT"},
         {"X/Y", "X/INT", "Y/INT"},
         true,
         {4096, 4096},
         4096},
        {3,
         {"s", "i", "M", "TOL", ""},
         {"s/i", "M", "s/i/M"},
         {"s", "i", "M"},
         {"s/i", "s/M", "i/M"},
         true,
         {10000, 4000},
         1200},
        {0,
         {"X", "Y", "CTO", "INT", "ITO"},
         {"X/Y", "INT", "X/Y INT"},
         {"X", "Y", "INT"},
         {},
         false,
         {4096, 4096},
         4096},
    };
    const int displays[3] = {DATAP_X, DATAP_Y, DATAP_INT};
    const int graphDisplays[3] = {GRAPHP_X, GRAPHP_Y, GRAPHP_INT};
    const int projections[3] = {P3SIDESVIEW_GRAPH_XY, P3SIDESVIEW_GRAPH_XINT,
                                P3SIDESVIEW_GRAPH_YINT};
    // Source item 0 keeps its label in every mode; the mode-dependent names start at item 1.
    const QString item0 = ui::itemLabel(DATAP_SOURCE, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ui::plotPoint(DATAP_GRAPH_TEACH, 100, 100, 0xFF0000);  // drawn in the old coordinates
        // What the mode change runs after its send (the send has tests of its own).
        ui::setValue(PARAP1_CALCMODE, c.mode);
        InitCalcMode();
        InitEvalMode();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(ui::columnLabel(TTP_TABLE, i + 1), c.columns[i]);
        EXPECT_EQ(ui::itemLabel(DATAP_SOURCE, 0), item0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ui::itemLabel(DATAP_SOURCE, i + 1), c.sources[i]);
            EXPECT_EQ(ui::label(displays[i]), c.displays[i]);
            EXPECT_EQ(ui::label(graphDisplays[i]), c.displays[i]);
            // The signal ring carries the three display names at items 3 to 5, hence the offset.
            EXPECT_EQ(ui::itemLabel(GRAPHP_SIGNAL, i + 3), c.displays[i]);
            // The projection list is empty in modes without the three-sides view, so indexing it
            // there would run past its end.
            if (c.threeSides) {
                EXPECT_EQ(ui::graphLabel(projections[i]), c.projections[i]);
            }
        }
        EXPECT_EQ(ui::isPanelVisible(p3sidesview), c.threeSides);
        const bool si = c.mode == 1 || c.mode == 3;
        EXPECT_EQ(ui::labelBackground(DATAP_X), si ? 0x00FF00 : 0xE0E0E0);
        EXPECT_EQ(ui::labelBackground(DATAP_Y), si ? 0x80FFFF : 0xE0E0E0);
        EXPECT_EQ(ui::valueBackground(DATAP_X), 0xFF0000);
        EXPECT_EQ(ui::valueBackground(DATAP_Y), si ? 0xFFFF00 : 0x00FF00);
        double x0, x1, y0, y1;
        ui::axisRange(DATAP_GRAPH_XY, &x0, &x1, &y0, &y1);
        EXPECT_EQ(x1, c.xyTop[0]);
        EXPECT_EQ(y1, c.xyTop[1]);
        // Intensity runs along the vertical axis in this chart but along the horizontal axis in
        // the band graph below, so a different pair of limits is read from each; the others are
        // passed as null.
        ui::axisRange(DATAP_CHART_INT, nullptr, nullptr, &y0, &y1);
        EXPECT_EQ(y1, c.intTop);
        ui::axisRange(DATAP_GRAPH_INTBAND, &x0, &x1, nullptr, nullptr);
        EXPECT_EQ(x1, c.intTop);
        // The point plotted at the top of the loop belongs to the previous mode's axes and must be
        // gone after the change.
        EXPECT_EQ(ui::plotCount(DATAP_GRAPH_TEACH), 0);
    }
}

}  // namespace

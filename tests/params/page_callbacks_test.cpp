// The parameter pages' own actions: the group check while typing, the table resets, and the
// calculation-mode change that sends at once.
#include <QApplication>
#include <QSpinBox>
#include <QTableWidget>

#include "app/startup.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "params/callbacks.h"
#include "params/variables.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

constexpr const char* kGroupWarning =
    " ATTENTION! \n If OUTMODE=DIRECT HI or DIRECT LO: \n 5 groups are possible! GROUP 0,1,2,3,4. "
    "\n If OUTMODE=BINARY: \n 31 groups are possible. GROUP 0,1,2.....30.";

class PageCallbacks : public test::StartedWithoutSensor {
protected:
    // Types a value into a cell of a table on PARAP2 as the operator does.
    static void typeIntoCell(int table, int col, int row, int value) {
        ShowChildPanelTab(4);
        test::typeIntoCell(table, col, row, value);
    }
};

TEST_F(PageCallbacks, TypedGroupIsCheckedAgainstTheOutputMode) {
    struct Case {
        int outmode;
        int groups;
        int value;
        bool warned;
    };
    const Case cases[] = {
        {0, 0, 5, true},  // also while colour groups are off
        {2, 1, 7, true},
        {0, 1, 4, false},   // group 4 is the highest direct output
        {1, 1, 30, false},  // BINARY
    };
    int row = 2;
    for (const Case& c : cases) {
        test::ScriptedResponder popups;
        test::chooseValue(PARAP1_OUTMODE, c.outmode);  // the check uses the mode last applied
        ui::setValue(PARAP2_COLORGROUPS, c.groups);
        ShowChildPanelTab(2);
        popups.popups.clear();
        typeIntoCell(PARAP2_GROUPTABLE, 1, row, c.value);
        EXPECT_EQ(popups.count("INFO!", kGroupWarning), c.warned ? 1 : 0) << c.value;
        EXPECT_EQ(popups.popups.size(), c.warned ? 1u : 0u);
        EXPECT_EQ(ui::cellValue(PARAP2_GROUPTABLE, 1, row), c.value);  // stays as typed
        EXPECT_TRUE(ui::isPanelVisible(parapanel2));                   // no tab switch of its own
        EXPECT_EQ(activCell.row, row);
        EXPECT_EQ(oldCell.row, row);
        ++row;
    }
}

// The group reset asks first (No keeps every group); both fill the value column only.
TEST_F(PageCallbacks, ResetsFillTheValueColumnOnly) {
    for (int r = 1; r <= 31; ++r) ui::setCell(PARAP2_GROUPTABLE, 1, r, double(r % 7));
    for (int r = 1; r <= 32; ++r) ui::setCell(PARAP2_HOLDTABLE, 1, r, double(r));
    ShowChildPanelTab(4);
    test::ScriptedResponder popups;
    popups.confirmAnswers = {false};
    test::click(PARAP2_GROUPRESET);
    ASSERT_EQ(popups.popups.size(), 1u);
    EXPECT_EQ(popups.popups[0].kind, "confirm");
    EXPECT_EQ(popups.popups[0].title, "ATTENTION!");
    EXPECT_EQ(popups.popups[0].text,
              " All 31 rows of the GROUP TABLE will be set to 0. \n The sensor keeps its groups "
              "until you press SEND. \n Reset the table?");
    for (int r = 1; r <= 31; ++r) EXPECT_EQ(ui::cellValue(PARAP2_GROUPTABLE, 1, r), r % 7) << r;

    popups.confirmAnswers = {true};
    test::click(PARAP2_GROUPRESET);
    EXPECT_EQ(popups.popups.size(), 2u);
    test::typeNumber(PARAP2_HOLDRESETVALUE, 250);
    test::click(PARAP2_HOLDRESET);
    for (int r = 1; r <= 31; ++r) EXPECT_EQ(ui::cellValue(PARAP2_GROUPTABLE, 1, r), 0) << r;
    for (int r = 1; r <= 32; ++r) EXPECT_EQ(ui::cellValue(PARAP2_HOLDTABLE, 1, r), 250) << r;
    EXPECT_EQ(ui::cellColor(PARAP2_HOLDTABLE, 2, 2), sicolarr[0]);  // colours untouched
    EXPECT_EQ(paraHoldBuf[0], 0);  // the variables wait for the next transfer
}

TEST_F(PageCallbacks, ColourGroupSwitchShowsOrHidesTheGroupDisplays) {
    ShowChildPanelTab(4);
    ASSERT_EQ(ui::intValue(PARAP2_COLORGROUPS), 0);
    test::ScriptedResponder popups;
    test::click(PARAP2_COLORGROUPS);
    EXPECT_EQ(paraColorGroup, 1);
    EXPECT_TRUE(ui::isVisible(DATAP_GROUP));
    ui::showPanel(grpbigpanel);
    test::click(PARAP2_COLORGROUPS);
    EXPECT_FALSE(ui::isVisible(DATAP_GROUP));
    EXPECT_FALSE(ui::isPanelVisible(grpbigpanel));
}

TEST_F(PageCallbacks, CalculationModeChangeForcesRamAndRelabels) {
    test::ScriptedResponder popups;
    ui::setValue(MAINP_RAM, 0);
    ui::setValue(MAINP_EEPROM, 1);
    target = uint16_t(EEPROM);
    test::chooseValue(PARAP1_CALCMODE, 2);
    EXPECT_EQ(target, RAM);
    EXPECT_EQ(ui::intValue(MAINP_RAM), 1);
    EXPECT_EQ(ui::intValue(MAINP_EEPROM), 0);
    EXPECT_EQ(ui::intValue(MAINP_FILE), 0);
    EXPECT_EQ(paraCalcmode, 2);
    EXPECT_EQ(ui::columnLabel(TTP_TABLE, 3), "INT");
    EXPECT_EQ(ui::columnLabel(TTP_TABLE, 5), "");
    EXPECT_TRUE(ui::isPanelVisible(p3sidesview));
    EXPECT_FALSE(ui::isDimmed(PARAP1_CALCMODE));  // usable again afterwards
    EXPECT_FALSE(ui::isDimmed(MAINP_SEND));
}

}  // namespace

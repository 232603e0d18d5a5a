// The calculation-mode change sends the whole parameter set at once, into the sensor's RAM,
// whatever target was selected: against the simulated sensor over a real loopback socket.
#include <QComboBox>
#include <QTest>
#include <array>

#include "link/commands.h"
#include "params/block.h"
#include "support/exchange_fixture.h"
#include "support/operator_actions.h"

using namespace velmora;

namespace {

using vsim::pw::row;

class CalcModeSend : public test::SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        startOver(test::Transport::Tcp);
        ASSERT_EQ(comecho, 1) << status();  // connected, identified and read
    }
    std::vector<int> sendOrders() const {
        std::vector<int> v{1, 1};
        v.insert(v.end(), 31, 2);
        return v;
    }
};

TEST_F(CalcModeSend, ModeChangeSendsEverythingToRamWithRamSelected) {
    test::click(MAINP_EEPROM);  // the operator had chosen the EEPROM
    ASSERT_EQ(target, EEPROM);
    ui::setValue(PARAP1_AVERAGE, 13);
    ui::setCell(TTP_TABLE, 2, 31, 1717.0);  // row 30, second teach value
    ui::setCell(PARAP2_HOLDTABLE, 1, 1, 99.0);
    const vsim::Eeprom eepromBefore = sim->sensor.eeprom();
    log().clear();

    test::chooseValue(PARAP1_CALCMODE, 2);  // X/Y INT -> X/Y/INT

    EXPECT_EQ(log().orders(), sendOrders());  // no order 6: nothing is stored for good
    EXPECT_EQ(comecho, 1);
    EXPECT_EQ(target, RAM);
    EXPECT_EQ(ui::intValue(MAINP_RAM), 1);
    EXPECT_EQ(ui::intValue(MAINP_EEPROM), 0);
    EXPECT_EQ(ui::intValue(MAINP_FILE), 0);
    const auto& ram = sim->sensor.ram();
    EXPECT_EQ(ram[vsim::pw::Calcmode], 2);
    EXPECT_EQ(ram[vsim::pw::Average], 13);
    EXPECT_EQ(ram[vsim::pw::Hold255], 99);
    EXPECT_EQ(ram[row(30) + 1], 1717);
    EXPECT_TRUE(sim->sensor.eeprom() == eepromBefore);
    // The pages follow the new mode, and everything is usable again.
    EXPECT_EQ(ui::columnLabel(TTP_TABLE, 4), "TOL");
    EXPECT_TRUE(ui::isPanelVisible(p3sidesview));
    EXPECT_FALSE(ui::isDimmed(PARAP1_CALCMODE));
    EXPECT_FALSE(ui::isDimmed(MAINP_SEND));
    EXPECT_TRUE(ui::isPanelVisible(parapanel1));
}

// A row keeps its meaning across the families: (X, Y, CTO, INT, ITO) <-> (X, Y, INT, TOL, -).
TEST_F(CalcModeSend, RowsAreConvertedBetweenFamiliesAndSentAtOnce) {
    auto setRow = [](int r, std::array<int, 5> w) {
        for (int c = 0; c < 5; ++c) ui::setCell(TTP_TABLE, c + 1, r + 1, double(w[c]));
    };
    auto gridRow = [](int r) {
        std::array<int, 5> w{};
        for (int c = 0; c < 5; ++c) w[c] = int(ui::cellValue(TTP_TABLE, c + 1, r + 1));
        return w;
    };
    auto ramRow = [&](int r) {
        std::array<int, 5> w{};
        for (int c = 0; c < 5; ++c) w[c] = sim->sensor.ram()[row(r) + c];
        return w;
    };
    const struct {
        int mode;
        std::array<int, 5> expected;
    } steps[] = {
        {1, {1000, 2000, 150, 3000, 80}},   // same family: nothing changes
        {2, {1000, 2000, 3000, 150, 1}},    // the intensity moves, CTO becomes TOL
        {3, {1000, 2000, 3000, 150, 1}},    // same family again
        {0, {1000, 2000, 150, 3000, 150}},  // TOL becomes both tolerances
    };
    setRow(4, {1000, 2000, 150, 3000, 80});
    for (const auto& s : steps) {
        SCOPED_TRACE(s.mode);
        test::chooseValue(PARAP1_CALCMODE, s.mode);
        ASSERT_EQ(comecho, 1);
        EXPECT_EQ(gridRow(4), s.expected);
        EXPECT_EQ(ramRow(4), s.expected);
        EXPECT_EQ(sim->sensor.ram()[vsim::pw::Calcmode], s.mode);
        for (int c = 0; c < 5; ++c) EXPECT_EQ(paraTeachTable[4][c], s.expected[c]) << c;
    }
}

// The change is asked first, naming the rows that hold a colour and change, and the unsent
// values that go along; No leaves the mode, the rows and the sensor as they were.
TEST_F(CalcModeSend, ModeChangeAsksFirstAndNoLeavesEverythingAsItWas) {
    // The sensor holds three rows with colours and nothing else; the pages read them.
    auto& ram = sim->sensor.ram();
    for (int r = 0; r < 31; ++r)
        for (int k = 0; k < 5; ++k) ram[row(r) + k] = 0;
    const std::array<int, 5> row4{1000, 2000, 150, 3000, 80}, row9{500, 600, 100, 900, 100},
        row11{7, 8, 50, 50, 9};
    for (int k = 0; k < 5; ++k) {
        ram[row(4) + k] = uint16_t(row4[k]);
        ram[row(9) + k] = uint16_t(row9[k]);
        ram[row(11) + k] = uint16_t(row11[k]);
    }
    ram[vsim::pw::Calcmode] = 0;
    test::click(MAINP_GET);
    ASSERT_EQ(comecho, 1);
    const uint16_t intlim = uint16_t(ram[vsim::pw::Intlim] + 31);
    ui::setValue(PARAP1_INTLIM, intlim);  // not sent yet

    const struct {
        int mode;
        bool yes;
        const char* asked;
        int shownMode;  // the ring afterwards
        int ramRow4Word4;
    } steps[] = {
        {3, false,
         "CALCMODE changes from X/Y INT to s/i/M.\n\nRows 4, 9 and 11 of the teach table are "
         "converted: the intensity moves to the third column, CTO becomes TOL, ITO is "
         "dropped.\n\nAll parameters of the pages then go to the sensor's RAM, among them "
         "changes not sent yet: INTLIM.\n\nChange the calculation mode?",
         0, 80},
        {3, true, nullptr, 3, 1},
        {2, true,
         "CALCMODE changes from s/i/M to X/Y/INT.\n\nThe teach table keeps its values.\n\nAll "
         "parameters of the pages then go to the sensor's RAM.\n\nChange the calculation mode?",
         2, 1},
        {1, false,
         "CALCMODE changes from X/Y/INT to s/i M.\n\nRows 4, 9 and 11 of the teach table are "
         "converted: TOL becomes both siTO and MTO.\n\nAll parameters of the pages then go to "
         "the sensor's RAM.\n\nChange the calculation mode?",
         2, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.mode);
        popups->popups.clear();
        popups->confirmAnswers = {s.yes};
        const int gridBefore = int(ui::cellValue(TTP_TABLE, 5, 5));
        log().clear();
        test::chooseValue(PARAP1_CALCMODE, s.mode);
        ASSERT_EQ(popups->popups.size(), 1u);
        EXPECT_EQ(popups->popups[0].kind, "confirm");
        EXPECT_EQ(popups->popups[0].title, "ATTENTION!");
        if (s.asked) {
            EXPECT_EQ(popups->popups[0].text.toStdString(), s.asked);
        }
        EXPECT_EQ(ui::intValue(PARAP1_CALCMODE), s.shownMode);
        EXPECT_EQ(sim->sensor.ram()[vsim::pw::Calcmode], s.shownMode);
        EXPECT_EQ(sim->sensor.ram()[row(4) + 4], s.ramRow4Word4);
        if (!s.yes) {
            EXPECT_TRUE(log().orders().empty());
            EXPECT_EQ(int(ui::cellValue(TTP_TABLE, 5, 5)), gridBefore);  // nothing converted
            EXPECT_EQ(paraCalcmode, s.shownMode);
        } else {
            EXPECT_EQ(log().orders(), sendOrders());
            EXPECT_EQ(sim->sensor.ram()[vsim::pw::Intlim], intlim);
        }
    }
    EXPECT_EQ(ui::columnLabel(TTP_TABLE, 4), "TOL");  // the pages still show X/Y/INT
}

TEST_F(CalcModeSend, SilentSensorTimesOutAndThePageKeepsTheNewMode) {
    ASSERT_TRUE(sim->fault("drop 1"));
    log().clear();
    test::chooseValue(PARAP1_CALCMODE, 3);
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(log().orders(), std::vector<int>{1});  // the sequence stops at the first echo
    EXPECT_EQ(status(), "TIMEOUT");
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    EXPECT_EQ(ui::intValue(PARAP1_CALCMODE), 3);
    EXPECT_EQ(ui::columnLabel(TTP_TABLE, 3), "M");
    EXPECT_FALSE(ui::isDimmed(PARAP1_CALCMODE));
}

}  // namespace

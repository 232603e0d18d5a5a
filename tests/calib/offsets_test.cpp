// The offset page behind the service password, against the simulated sensor: detect, edit,
// write with the table, read back; the echo rule of the write; a silent sensor.
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "app/password.h"
#include "calib_fixture.h"
#include "common/navigation.h"
#include "params/block.h"
#include "params/calib_state.h"
#include "service/password_wait.h"

using namespace velmora;

namespace test {
namespace {

constexpr const char* kInfoCalculateOffset =
    " Make sure, that the receiver of the sensor is covered! \n Parameter LED MODE must be "
    "OFF!!!";
constexpr int kLedOff = 3;
constexpr int kFields[] = {CALIBP2_REDOFFSET, CALIBP2_GREENOFFSET, CALIBP2_BLUEOFFSET,
                           CALIBP2_REDDISP,   CALIBP2_GREENDISP,   CALIBP2_BLUEDISP};

// The operator's right double click on the white-light page.
void askForPassword() {
    click(MAINP_TAB_CALIB);
    QWidget* page = ui::panelWidget(calibpanel1);
    QTest::mouseDClick(page, Qt::RightButton, {}, QPoint(page->width() - 3, page->height() - 3));
}

// A password typed into the open pop-up and confirmed.
void enterPassword(const char* password) {
    auto* entry = static_cast<QLineEdit*>(ui::controlWidget(PASSWORDP_PASSWORD));
    entry->setFocus();
    entry->clear();
    QTest::keyClicks(entry, password);
    QTest::keyClick(entry, Qt::Key_Return);
}

std::vector<int> fields() {
    std::vector<int> v;
    for (int c : kFields) v.push_back(ui::intValue(c));
    return v;
}

class Offsets : public CalibLinks {
protected:
    void SetUp() override {
        CalibLinks::SetUp();
        askForPassword();
        enterPassword("quokka");
        ASSERT_TRUE(ui::isPanelVisible(calibpanel2));
    }
};

class OffsetsTcp : public Offsets {};

TEST_P(Offsets, DetectEditWriteAndReadBack) {
    // Receiver covered, LED off: the sensor sees its dark level. Its stored offsets differ
    // from that level, so a detection that stored what it found would show.
    sim->sensor.ram()[vsim::pw::Ledmode] = kLedOff;
    tell(sim->sensor, 31, {5, 6, 7});
    log().clear();
    click(CALIBP2_CALC);
    ASSERT_EQ(popups->popups.size(), 1u);
    EXPECT_EQ(popups->popups[0].title, "CALCULATE OFFSET");
    EXPECT_EQ(popups->popups[0].text, kInfoCalculateOffset);
    EXPECT_EQ(log().orders(), std::vector<int>{35});
    EXPECT_EQ(fields(), (std::vector<int>{12, 15, 9, 12, 15, 9}));
    // Detection alone stores nothing in the sensor.
    EXPECT_EQ(sim->sensor.eeprom().offsets, (vsim::Triple{5, 6, 7}));

    test::typeNumber(CALIBP2_REDOFFSET, 20);
    test::typeNumber(CALIBP2_GREENOFFSET, 21);
    test::typeNumber(CALIBP2_BLUEOFFSET, 22);
    wipeRootTable(sim->sensor);
    log().clear();
    click(CALIBP2_SEND);
    std::vector<int> expected{31};
    const std::vector<int> table = tableOrders();
    expected.insert(expected.end(), table.begin(), table.end());
    EXPECT_EQ(log().orders(), expected);
    const Request write = log().requests().at(0);
    EXPECT_EQ(wordOf(write, 2), 20);
    EXPECT_EQ(wordOf(write, 3), 21);
    EXPECT_EQ(wordOf(write, 4), 22);
    EXPECT_EQ(sim->sensor.eeprom().offsets, (vsim::Triple{20, 21, 22}));
    EXPECT_TRUE(sim->sensor.eeprom().root == vsim::cubeRootTable());
    EXPECT_EQ(comecho, 1);

    // Read back after someone else wrote 10, 10, 10: the edit fields follow, the displays
    // keep the last detection.
    tell(sim->sensor, 31, {10, 10, 10});
    log().clear();
    click(CALIBP2_GET);
    EXPECT_EQ(log().orders(), std::vector<int>{32});
    EXPECT_EQ(fields(), (std::vector<int>{10, 10, 10, 12, 15, 9}));
    EXPECT_EQ(redOffset, 10);
    EXPECT_EQ(ui::intValue(CALIBP1_CFRED), sim->sensor.eeprom().cf[0]);
    for (int c : {CALIBP2_CALC, CALIBP2_SEND, CALIBP2_GET}) EXPECT_FALSE(ui::isDimmed(c));
}

// The write counts as echoed when header and order come back, whatever the offset words say;
// only then does the table follow.
TEST_P(Offsets, WriteEchoIsJudgedByHeaderAndOrderAlone) {
    struct Case {
        const char* rule;
        bool good;
    };
    const Case cases[] = {
        {"corrupt 31 5", true},   // the red offset of the echo differs
        {"corrupt 31 9", true},   // the blue one
        {"corrupt 31 3", false},  // the order
        {"corrupt 31 1", false},  // the header
    };
    test::typeNumber(CALIBP2_REDOFFSET, 12);
    test::typeNumber(CALIBP2_GREENOFFSET, 15);
    test::typeNumber(CALIBP2_BLUEOFFSET, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        sim->faults.clear();
        ASSERT_TRUE(sim->fault(c.rule));
        ui::setValue(INTERFACEP_STATUS, "");
        log().clear();
        click(CALIBP2_SEND);
        ASSERT_FALSE(log().requests().empty());
        const Request& write = log().requests()[0];
        const uint8_t payload[] = {0x00, 0x0C, 0x00, 0x0F, 0x00, 0x09};
        EXPECT_TRUE(std::equal(std::begin(payload), std::end(payload), write.begin() + 4));
        EXPECT_EQ(comecho, c.good ? 1 : 0);
        EXPECT_EQ(log().requests().size(), c.good ? 21u : 1u);  // with the table or alone
        EXPECT_EQ(status() == "TIMEOUT", !c.good);
        ShowChildPanelTab(8);  // a time-out put the interface page in front
    }
}

// The factor read (order 32, GET) and the offset detection (35, CALCULATE) take an answer
// only with the answer word and their own order. A late or foreign answer is a failed
// exchange: no field changes, so nothing of it can go on to the sensor's EEPROM.
TEST_P(Offsets, ReadAnswersNeedTheAnswerWordAndTheirOrder) {
    struct Case {
        int button;
        const char* rule;
        bool good;
    };
    const Case cases[] = {
        {CALIBP2_CALC, "corrupt 35 1", false},  // header 0x0055
        {CALIBP2_CALC, "corrupt 35 3", false},  // order 220
        {CALIBP2_GET, "corrupt 32 1", false},  {CALIBP2_GET, "corrupt 32 3", false},
        {CALIBP2_CALC, "corrupt 35 5", true},  // the red offset's low byte: 12 -> 243
        {CALIBP2_GET, "corrupt 32 11", true},  // the same in the read
    };
    sim->sensor.ram()[vsim::pw::Ledmode] = kLedOff;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        for (int i = 0; i < 6; ++i) ui::setValue(kFields[i], 40 + i);
        ui::setValue(CALIBP1_CFRED, 1111);
        const std::vector<uint16_t> ppBefore(pp, pp + 18);
        sim->faults.clear();
        ASSERT_TRUE(sim->fault(c.rule));
        ui::setValue(INTERFACEP_STATUS, "");
        log().clear();
        click(c.button);
        EXPECT_EQ(log().requests().size(), 1u);
        if (c.good) {
            EXPECT_EQ(ui::intValue(CALIBP2_REDOFFSET), 243);
            EXPECT_NE(status(), "TIMEOUT");
            continue;
        }
        EXPECT_EQ(status(), "TIMEOUT");
        EXPECT_EQ(comecho, 0);
        EXPECT_EQ(fields(), (std::vector<int>{40, 41, 42, 43, 44, 45}));
        EXPECT_EQ(ui::intValue(CALIBP1_CFRED), 1111);
        EXPECT_EQ(std::vector<uint16_t>(pp, pp + 18), ppBefore);
        ShowChildPanelTab(8);  // the time-out put the interface page in front
    }
}

// The page starts with 0s, which are no offsets of this sensor. Until the fields hold what
// the sensor gave or the operator typed, SEND names the three values and asks; No sends
// nothing. A new start forgets what the fields held.
TEST_P(Offsets, SendAsksBeforeWritingOffsetsTheSensorNeverGave) {
    const vsim::Triple factory = sim->sensor.eeprom().offsets;
    auto question = [](int r, int g, int b) {
        return QString(
                   " These offsets were not read from the sensor: \n RED %1, GREEN %2, BLUE "
                   "%3 \n will be sent to the EEPROM of the sensor. Send them?")
            .arg(r)
            .arg(g)
            .arg(b);
    };
    popups->confirmAnswers = {false};
    log().clear();
    click(CALIBP2_SEND);
    ASSERT_EQ(popups->popups.size(), 1u);
    EXPECT_EQ(popups->popups[0].kind, "confirm");
    EXPECT_EQ(popups->count("ATTENTION!", question(0, 0, 0)), 1);
    EXPECT_TRUE(log().requests().empty());
    EXPECT_EQ(sim->sensor.eeprom().offsets, factory);

    // One typed field: the other two are still the page's 0s.
    test::typeNumber(CALIBP2_REDOFFSET, 20);
    popups->confirmAnswers = {false, true};
    click(CALIBP2_SEND);
    EXPECT_EQ(popups->count("ATTENTION!", question(20, 0, 0)), 1);
    EXPECT_TRUE(log().requests().empty());
    click(CALIBP2_SEND);  // Yes: the operator wants exactly these
    EXPECT_EQ(popups->count("ATTENTION!", question(20, 0, 0)), 2);
    EXPECT_EQ(sim->sensor.eeprom().offsets, (vsim::Triple{20, 0, 0}));

    // Read from the sensor, detected by it, or all typed: sent without a question.
    tell(sim->sensor, 31, {12, 15, 9});
    sim->sensor.ram()[vsim::pw::Ledmode] = kLedOff;
    const struct {
        const char* what;
        void (*fill)();
    } filled[] = {
        {"GET", [] { click(CALIBP2_GET); }},
        {"CALCULATE OFFSET", [] { click(CALIBP2_CALC); }},
        {"typed",
         [] {
             test::typeNumber(CALIBP2_REDOFFSET, 11);
             test::typeNumber(CALIBP2_GREENOFFSET, 14);
             test::typeNumber(CALIBP2_BLUEOFFSET, 8);
         }},
    };
    for (const auto& f : filled) {
        SCOPED_TRACE(f.what);
        InitAll();  // a new start: the fields' values are nobody's offsets again
        ShowChildPanelTab(8);
        popups->popups.clear();
        popups->confirmAnswers = {false};
        click(CALIBP2_SEND);
        EXPECT_EQ(popups->popups.size(), 1u);
        f.fill();
        popups->popups.clear();
        log().clear();
        click(CALIBP2_SEND);
        for (const auto& p : popups->popups) EXPECT_NE(p.kind, "confirm");
        ASSERT_FALSE(log().requests().empty());
        EXPECT_EQ(log().orders().front(), 31);
        EXPECT_EQ(comecho, 1);
    }
    EXPECT_EQ(sim->sensor.eeprom().offsets, (vsim::Triple{11, 14, 8}));
}

// Offsets read before the last connection attempt may be another sensor's: SEND asks again
// before it writes them to the sensor now connected.
TEST_P(Offsets, OffsetsReadBeforeANewConnectionAreAskedForAgain) {
    tell(sim->sensor, 31, {12, 15, 9});
    click(CALIBP2_GET);
    ASSERT_EQ(ui::intValue(CALIBP2_REDOFFSET), 12);
    tell(sim->sensor, 31, {20, 21, 22});  // what answers after the new connection holds
    click(MAINP_TAB_INTERFACE);
    click(INTERFACEP_TRY);
    ASSERT_EQ(comecho, 1) << status();
    ShowChildPanelTab(8);
    popups->popups.clear();
    popups->confirmAnswers = {false};
    log().clear();
    click(CALIBP2_SEND);
    ASSERT_EQ(popups->popups.size(), 1u);
    EXPECT_EQ(popups->popups[0].kind, "confirm");
    EXPECT_EQ(popups->popups[0].text,
              " These offsets were not read from the sensor: \n RED 12, GREEN 15, BLUE 9 \n will "
              "be sent to the EEPROM of the sensor. Send them?");
    EXPECT_TRUE(log().requests().empty());
    EXPECT_EQ(sim->sensor.eeprom().offsets, (vsim::Triple{20, 21, 22}));
}

TEST_P(Offsets, DeclinedDetectionSendsNothing) {
    popups->confirmAnswers = {false};
    ui::setValue(CALIBP2_REDOFFSET, 7);
    log().clear();
    click(CALIBP2_CALC);
    EXPECT_EQ(popups->popups.size(), 1u);
    EXPECT_TRUE(log().requests().empty());
    EXPECT_EQ(ui::intValue(CALIBP2_REDOFFSET), 7);
}

TEST_P(OffsetsTcp, SilentSensorTimesOutAndLeavesAllSixFields) {
    for (int i = 0; i < 6; ++i) ui::setValue(kFields[i], 40 + i);
    sim->faults.setSilent(true);
    const double t0 = ui::timer();
    click(CALIBP2_CALC);
    EXPECT_GE(ui::timer() - t0, 3.0);  // the whole answer limit
    EXPECT_EQ(status(), "TIMEOUT");
    EXPECT_EQ(dataStatus(), "TIMEOUT");
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    EXPECT_EQ(fields(), (std::vector<int>{40, 41, 42, 43, 44, 45}));
    EXPECT_EQ(requestsOf(log(), 35).size(), 1u);
}

double g_passwordClock = 0;

// No tab button leads to the offset page, nor a wrong password; the right one does, once
// the wait after the wrong one is over (on the test's clock: nobody waits for real).
TEST_F(CalibSim, OffsetPageOpensOnlyWithThePassword) {
    struct PasswordGround {
        explicit PasswordGround(const QString& etc) {
            // The test's own administrator's folder, without a setting.
            SetAdministratorFolder(QFile::encodeName(etc).constData());
            SetServicePasswordClock([] { return g_passwordClock; });
        }
        ~PasswordGround() {
            SetServicePasswordClock(nullptr);
            SetAdministratorFolder(nullptr);
        }
    } ground(file("etc"));
    start(Transport::Tcp);
    for (int tab : {MAINP_TAB_INTERFACE, MAINP_TAB_PARA1, MAINP_TAB_TEACHTABLE, MAINP_TAB_PARA2,
                    MAINP_TAB_RECORDER, MAINP_TAB_CALIB, MAINP_TAB_TABLEATTR}) {
        click(tab);
        EXPECT_FALSE(ui::isPanelVisible(calibpanel2)) << tab;
    }
    askForPassword();
    enterPassword("wombat");
    EXPECT_FALSE(ui::isPanelVisible(calibpanel2));
    EXPECT_EQ(popups->count("ATTENTION!", "Wrong password. \nPlease try again."), 1);
    g_passwordClock += kPasswordWaitFirst + 1;
    enterPassword("quokka");
    EXPECT_TRUE(ui::isPanelVisible(calibpanel2));
    EXPECT_FALSE(ui::isPanelVisible(passwordpanel));
}

INSTANTIATE_TEST_SUITE_P(Links, Offsets, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);
INSTANTIATE_TEST_SUITE_P(Link, OffsetsTcp, ::testing::Values(Transport::Tcp), linkName);

}  // namespace
}  // namespace test

// Start-up, SEND, GET, GO and STOP against the simulated sensor over a real loopback TCP
// socket and a real pseudo-terminal.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "link/commands.h"
#include "params/block.h"
#include "support/exchange_controls.h"
#include "support/exchange_fixture.h"
#include "support/parameter_entries.h"

using namespace velmora;

namespace test {
namespace {

using vsim::pw::row;

// What must not be used while an exchange runs, and is usable again once it has ended.
const std::vector<int> kExchangeStarters = dimmedWhileExchanging();

std::vector<int> sendOrders(bool eeprom) {
    std::vector<int> v{1, 1};
    v.insert(v.end(), 31, 2);
    if (eeprom) v.push_back(6);
    return v;
}

// The sensor's spare words, set apart from every entered value; a GET brings them into the
// program, which must send them back as they came.
test::ParameterWords sensorSpares() {
    test::ParameterWords spares{};
    for (const test::SpareWord& s : test::kSpareWords) spares[s.word] = uint16_t(30000 + s.word);
    return spares;
}

// The requests of a send to RAM, word by word, against the block the entered set makes.
void expectSendRequests(const std::vector<Request>& req, const test::ParameterWords& block) {
    ASSERT_EQ(req.size(), 33u);
    for (int half = 0; half < 2; ++half) {
        EXPECT_EQ(wordOf(req[half], 2), half + 1);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(wordOf(req[half], 3 + i), block[15 * half + i]) << "word " << 15 * half + i;
    }
    for (int r = 0; r < 31; ++r) {
        EXPECT_EQ(wordOf(req[2 + r], 2), r);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(wordOf(req[2 + r], 3 + k), block[test::rowWord(r, k)])
                << "row " << r << " word " << k;
    }
}

TEST_P(BothLinks, StartupWithSavedSettingsIdentifiesAndShowsTheSensorParameters) {
    // The sensor's own values differ from the panel defaults, so they must have been read.
    sim->sensor.ram()[vsim::pw::Average] = 9;
    sim->sensor.ram()[row(5) + 0] = 1234;
    sim->sensor.ram()[row(30) + 6] = 4321;
    log().clear();
    ui::setValue(INTERFACEP_STATUS, "");
    InitAll();  // a second start-up with the changed sensor

    std::vector<int> expected{50, 7};
    const std::vector<int> reads = readOrders();
    expected.insert(expected.end(), reads.begin(), reads.end());
    EXPECT_EQ(log().orders(), expected);
    EXPECT_EQ(wordOf(log().requests()[0], 2), 0);  // automatic sending off
    EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
    EXPECT_EQ(dataStatus(), vsim::Sensor::kDefaultId);
    EXPECT_EQ(comecho, 1);
    EXPECT_EQ(ui::intValue(PARAP1_AVERAGE), 9);
    EXPECT_EQ(ui::intValue(PARAP1_MAXCOLNO), 6);
    EXPECT_EQ(ui::cellValue(TTP_TABLE, 1, 6), 1234);
    EXPECT_EQ(ui::cellValue(PARAP2_HOLDTABLE, 1, 32), 4321);
    EXPECT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT));
    EXPECT_FALSE(ui::isDimmed(INTERFACEP_CHANGEBAUD));
    for (int c : kExchangeStarters) EXPECT_FALSE(ui::isDimmed(c)) << c;
    if (GetParam() == Transport::Tcp) {
        EXPECT_TRUE(ui::isVisible(DATAP_SERVER));
        EXPECT_EQ(ui::text(DATAP_SERVER), "127.0.0.1");
        EXPECT_FALSE(ui::isVisible(INTERFACEP_COMPORT));
    } else {
        EXPECT_TRUE(ui::isVisible(DATAP_COMPORT));
        EXPECT_FALSE(ui::isVisible(DATAP_SERVER));
        EXPECT_TRUE(ui::isVisible(INTERFACEP_CHANGEBAUD));
    }
}

TEST_P(BothLinks, SendToRamIsThirtyThreeExchangesCarryingThePanelValues) {
    const test::ParameterWords spares = sensorSpares();
    for (const test::SpareWord& s : test::kSpareWords) sim->sensor.ram()[s.word] = spares[s.word];
    click(MAINP_GET);
    ASSERT_EQ(comecho, 1);
    const vsim::Eeprom eepromBefore = sim->sensor.eeprom();
    for (int set : {0, 1}) {
        SCOPED_TRACE(set);
        test::enterParameters(set);
        const test::ParameterWords block = test::enteredWords(set, spares);
        log().clear();
        click(MAINP_SEND);

        ASSERT_EQ(log().orders(), sendOrders(false));
        expectSendRequests(log().requests(), block);
        // The sensor's RAM now holds exactly what the panels hold; its EEPROM is untouched.
        for (int w = 0; w < kParaBlockWords; ++w) EXPECT_EQ(sim->sensor.ram()[w], block[w]) << w;
        EXPECT_TRUE(sim->sensor.eeprom() == eepromBefore);
        EXPECT_EQ(comecho, 1);
        for (int c : kExchangeStarters) EXPECT_FALSE(ui::isDimmed(c)) << c;
    }
}

TEST_P(BothLinks, SendToEepromStoresAndPausesHalfASecond) {
    click(MAINP_EEPROM);
    ASSERT_EQ(target, EEPROM);
    test::enterParameters(1);
    double storeSeen = -1;
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) == 6) storeSeen = ui::timer();
    };
    log().clear();
    click(MAINP_SEND);
    const double done = ui::timer();

    EXPECT_EQ(log().orders(), sendOrders(true));
    const test::ParameterWords block = test::enteredWords(1);  // the factory's spares are 0
    for (int w = 0; w < kParaBlockWords; ++w)
        EXPECT_EQ(sim->sensor.eeprom().params[w], block[w]) << w;
    ASSERT_GE(storeSeen, 0);
    EXPECT_GE(done - storeSeen, 0.5);  // the pause after the store request
    EXPECT_EQ(comecho, 1);
}

// A SEND whose echo fails part-way leaves the sensor with the exchanges it took so far. After
// the time-out reaction the operator is told where it stopped; a failure at the very first
// exchange changed nothing and adds nothing to "TIMEOUT".
TEST_P(BothLinks, SendStoppedPartWaySaysWhereTheSensorWasLeft) {
    const struct {
        const char* rule;
        bool eeprom;
        int requests;      // sent before the stop, the failed one included
        const char* said;  // the pop-up after the time-out reaction, or nullptr
    } cases[] = {
        {"corrupt 1 5 once", false, 1, nullptr},
        {"corrupt 1 5 every 2", false, 2,
         "SEND stopped at the second half of the general parameters: the sensor holds a mix of "
         "old and new parameters. Send again."},
        {"corrupt 2 5 every 12", false, 2 + 12,
         "SEND stopped at row 11 of rows 0 to 30: the sensor holds a mix of old and new "
         "parameters. Send again."},
        {"drop 2 every 31", false, 2 + 31,
         "SEND stopped at row 30 of rows 0 to 30: the sensor holds a mix of old and new "
         "parameters. Send again."},
        {"corrupt 6 3", true, 2 + 31 + 1,
         "SEND stopped before the sensor stored the parameters in its EEPROM: it works with the "
         "new ones, but may start with the old ones. Send again."},
    };
    int edit = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        click(c.eeprom ? MAINP_EEPROM : MAINP_RAM);
        // Every row differs from what the sensor holds, so a row's fate shows in its RAM.
        ++edit;
        auto firstValue = [&](int r) { return uint16_t(1000 + 40 * edit + r); };
        for (int r = 0; r < 31; ++r) ui::setCell(TTP_TABLE, 1, r + 1, firstValue(r));
        const vsim::ParamImage before = sim->sensor.ram();
        sim->faults.clear();
        ASSERT_TRUE(sim->fault(c.rule));
        ui::setValue(INTERFACEP_STATUS, "");
        popups->popups.clear();
        log().clear();
        click(MAINP_SEND);

        EXPECT_EQ(int(log().requests().size()), c.requests);
        EXPECT_EQ(status(), "TIMEOUT");
        EXPECT_EQ(comecho, 0);
        if (c.said == nullptr) {
            EXPECT_TRUE(popups->popups.empty());
        } else {
            ASSERT_EQ(popups->popups.size(), 1u);
            EXPECT_EQ(popups->popups[0].title, "ATTENTION!");
            EXPECT_EQ(popups->popups[0].text.toStdString(), c.said);
        }
        // What the simulated sensor took: every row before the failed exchange is new, every
        // row after it is old.
        const int rowsTaken = std::max(0, c.requests - 1 - 2);
        const vsim::ParamImage& ram = sim->sensor.ram();
        for (int r = 0; r < 31; ++r) {
            const int w = row(r);
            if (r < rowsTaken) {
                EXPECT_EQ(ram[w], firstValue(r)) << r;
            } else if (r > rowsTaken) {
                EXPECT_EQ(ram[w], before[w]) << r;
            }
        }
        for (int c2 : kExchangeStarters) EXPECT_FALSE(ui::isDimmed(c2)) << c2;
    }
}

TEST_P(BothLinks, GetFromEepromAsksForTheEepromFirst) {
    sim->sensor.ram()[vsim::pw::Average] = 9;  // the EEPROM keeps the factory's 4
    click(MAINP_EEPROM);
    log().clear();
    click(MAINP_GET);
    std::vector<int> expected{8};
    const std::vector<int> reads = readOrders();
    expected.insert(expected.end(), reads.begin(), reads.end());
    EXPECT_EQ(log().orders(), expected);
    EXPECT_EQ(ui::intValue(PARAP1_AVERAGE), 4);

    click(MAINP_RAM);
    log().clear();
    click(MAINP_GET);
    EXPECT_EQ(log().orders(), readOrders());
    EXPECT_EQ(ui::intValue(PARAP1_AVERAGE), 9);
}

TEST_P(BothLinks, GetStopsWhenTheEepromAnnouncementIsNotEchoed) {
    ASSERT_TRUE(sim->fault("corrupt 8 3"));  // the echo names another order
    sim->sensor.ram()[vsim::pw::Average] = 9;
    const int before = ui::intValue(PARAP1_AVERAGE);
    click(MAINP_EEPROM);
    log().clear();
    click(MAINP_GET);
    EXPECT_EQ(log().orders(), std::vector<int>{8});
    EXPECT_EQ(status(), "TIMEOUT");
    EXPECT_EQ(dataStatus(), "TIMEOUT");
    EXPECT_EQ(comecho, 0);
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    EXPECT_EQ(ui::intValue(PARAP1_AVERAGE), before);
    for (int c : kExchangeStarters) EXPECT_FALSE(ui::isDimmed(c)) << c;
}

TEST_P(BothLinks, UnansweredSecondHalfStillSendsTheFirstRowRequest) {
    ASSERT_TRUE(sim->fault("drop 3 every 2"));
    sim->sensor.ram()[vsim::pw::Average] = 11;
    const int before = ui::intValue(PARAP1_AVERAGE);
    log().clear();
    click(MAINP_GET);
    ASSERT_EQ(log().orders(), (std::vector<int>{3, 3, 4}));
    EXPECT_EQ(wordOf(log().requests()[2], 2), 0);  // row 0
    EXPECT_EQ(status(), "TIMEOUT");
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    EXPECT_EQ(ui::buttonColor(MAINP_TAB_INTERFACE), 0xC0C0C0);
    EXPECT_EQ(comecho, 0);
    // The first half was decoded; the panels were not refreshed.
    EXPECT_EQ(paraAverage, 11);
    EXPECT_EQ(ui::intValue(PARAP1_AVERAGE), before);
}

TEST_P(BothLinks, SendAndGetWithFileSelectedTalkToNoSensor) {
    click(MAINP_FILE);
    ASSERT_EQ(target, DATFILE);
    log().clear();
    click(MAINP_SEND);
    click(MAINP_GET);
    EXPECT_TRUE(log().requests().empty());
}

// A double click is one press: the window system delivers press, release, then a second
// press that it reports as a double click, and that one must not start the transfer again.
TEST_P(BothLinks, DoubleClickOnSendOrGetRunsOneTransfer) {
    struct Case {
        int button;
        std::vector<int> orders;
    };
    const Case cases[] = {{MAINP_SEND, sendOrders(false)}, {MAINP_GET, readOrders()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QWidget* w = ui::controlWidget(c.button);
        QWindow* window = w->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        log().clear();
        QTest::mouseDClick(window, Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
        QApplication::processEvents();
        EXPECT_EQ(log().orders().size(), c.orders.size());
        EXPECT_EQ(log().orders(), c.orders);
        EXPECT_FALSE(ui::isDimmed(c.button));
    }
}

TEST_P(BothLinks, ClosingTheMainWindowDuringGoEndsTheLoopAndTheProgram) {
    int frames = 0, afterClose = 0;
    bool closed = false;
    log().clear();
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) != 5) return;
        if (closed) ++afterClose;
        if (++frames == 3)
            QTimer::singleShot(0, [&] {
                closed = true;
                ui::panelWidget(mainpanel)->close();
            });
    };
    // GO starts from the running event loop, as the operator's click does.
    QTimer::singleShot(0, [] { click(MAINP_GO); });
    ui::runUserInterface();  // returns once the close box has ended the program's loop

    EXPECT_TRUE(closed);
    EXPECT_EQ(poll, 0);
    EXPECT_LE(afterClose, 1);  // at most the frame already under way
}

TEST_P(BothLinks, GoRequestsFramesBackToBackUntilStop) {
    constexpr int kFrames = 6;
    bool dimmedWhileRunning = true, stopUsable = false;
    int frames = 0;
    log().clear();
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) != 5) return;
        if (++frames == 2) {
            for (int c : kExchangeStarters)
                dimmedWhileRunning = dimmedWhileRunning && ui::isDimmed(c);
            stopUsable = !ui::isDimmed(MAINP_STOP);
        }
        if (frames == kFrames) QTimer::singleShot(0, [] { click(MAINP_STOP); });
    };
    sim->sensor.setTemperature(47);
    click(MAINP_GO);  // returns when the loop has ended

    EXPECT_EQ(log().orders(), std::vector<int>(kFrames, 5));
    EXPECT_TRUE(dimmedWhileRunning);
    EXPECT_TRUE(stopUsable);
    EXPECT_EQ(poll, 0);
    for (int c : kExchangeStarters) EXPECT_FALSE(ui::isDimmed(c)) << c;
    // The last frame was decoded: the simulator's temperature and its first patch, white.
    EXPECT_EQ(dataTemp, 47);
    EXPECT_EQ(databuf[0], 0x00AA);
    EXPECT_EQ(databuf[1], 5);
    EXPECT_EQ(dataCOL, 0);
    EXPECT_GT(dataR, 0);
    EXPECT_NE(status(), "TIMEOUT");
    // ... and shown on the data page.
    EXPECT_EQ(ui::intValue(DATAP_RED), dataR);
    EXPECT_EQ(ui::intValue(DATAP_X), dataX);
}

TEST_P(BothLinks, TimeoutDuringGoEndsTheLoop) {
    ASSERT_TRUE(sim->fault("drop 5 every 3"));
    log().clear();
    click(MAINP_GO);
    EXPECT_EQ(log().orders(), (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(status(), "TIMEOUT");
    EXPECT_EQ(dataStatus(), "TIMEOUT");
    EXPECT_EQ(poll, 0);
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));
    for (int c : kExchangeStarters) EXPECT_FALSE(ui::isDimmed(c)) << c;
}

TEST_P(BothLinks, IdentificationIsShownUpToItsFirstZeroWithOddBytesMasked) {
    sim->sensor.setIdentification(std::string("\x01"
                                              "AB\xff"
                                              "C\tD",
                                              7) +
                                  std::string(1, '\0') + "tail");
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), "?AB?C?D");
    EXPECT_EQ(dataStatus(), "?AB?C?D");
    EXPECT_EQ(std::memcmp(version,
                          "\x01"
                          "AB\xff"
                          "C\tD\0tail",
                          12),
              0);
    EXPECT_EQ(version[39], 0);
}

INSTANTIATE_TEST_SUITE_P(Links, BothLinks, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);

using Targets = SimTest;

TEST_F(Targets, ExactlyOneSelectorIsOnAndRamIsTheFallback) {
    startOver(Transport::Tcp);
    struct Step {
        int control;  // the selector the operator clicks
        int target;   // the target afterwards
        int ram, eeprom, file;
    };
    const Step steps[] = {
        {MAINP_EEPROM, EEPROM, 0, 1, 0}, {MAINP_FILE, DATFILE, 0, 0, 1},
        {MAINP_FILE, RAM, 1, 0, 0},      {MAINP_RAM, RAM, 1, 0, 0},  // RAM cannot be switched off
        {MAINP_EEPROM, EEPROM, 0, 1, 0}, {MAINP_EEPROM, RAM, 1, 0, 0},
        {MAINP_FILE, DATFILE, 0, 0, 1},  {MAINP_RAM, RAM, 1, 0, 0},
    };
    for (const Step& s : steps) {
        click(s.control);
        EXPECT_EQ(target, s.target) << s.control;
        EXPECT_EQ(ui::intValue(MAINP_RAM), s.ram) << s.control;
        EXPECT_EQ(ui::intValue(MAINP_EEPROM), s.eeprom) << s.control;
        EXPECT_EQ(ui::intValue(MAINP_FILE), s.file) << s.control;
    }
}

}  // namespace
}  // namespace test

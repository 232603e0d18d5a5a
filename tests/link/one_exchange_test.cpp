// One exchange at a time: while SEND talks to the sensor, the window stays alive, and the
// operator presses everything that could talk to it too. None of it may start a second
// exchange or give the running one's controls back before it ends.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "common/dimming.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "support/exchange_controls.h"
#include "support/exchange_fixture.h"

using namespace velmora;

namespace test {
namespace {

using vsim::pw::row;

// Every control whose callback talks to the sensor, dimmed or not.
const std::vector<int> kStarters = exchangeStarters();

class OneExchange : public BothLinks {};

// What SEND dims while it runs.
const std::vector<int> kDimmedWhileRunning = dimmedWhileExchanging();
constexpr int kCalibButtons[] = {CALIBP1_CALC, CALIBP1_SEND, CALIBP1_GET};
constexpr int kRecorderButtons[] = {RECP_START, RECP_TRIG_START, RECP_MANUAL};

TEST_P(OneExchange, NothingStartsASecondExchangeWhileSendRuns) {
    // Slow answers: the presses below land in the middle of the send.
    ASSERT_TRUE(sim->fault("delay any 15"));

    // The interface page after a good connection check: over a serial line its CHANGE
    // BAUDRATE is usable, and SEND does not dim it.
    click(MAINP_TAB_INTERFACE);
    click(INTERFACEP_TRY);
    ASSERT_EQ(comecho, 1);
    if (GetParam() == Transport::Pty) {
        ASSERT_FALSE(ui::isDimmed(INTERFACEP_CHANGEBAUD));
    }
    // A teach value of its own in every row, so each row's arrival shows in the sensor.
    for (int r = 0; r < 31; ++r) ui::setCell(TTP_TABLE, 1, r + 1, 1000.0 + r);

    bool pressed = false, dimmedAfterPresses = true;
    int requests = 0;
    log().clear();
    log().onRequest = [&](const Request& r) {
        ++requests;
        // A live loop started by mistake would run until STOP; end it like an operator.
        if (wordOf(r, 1) == 5) QTimer::singleShot(0, [] { click(MAINP_STOP); });
        if (requests == 3 && !pressed) {
            pressed = true;
            QTimer::singleShot(0, [] {
                ShowChildPanelDisp(1);  // the data page with TEACH MEAN
                for (int c : kStarters) click(c);
                ShowChildPanelTab(6);  // the calibration page
                for (int c : kCalibButtons) click(c);
                ShowChildPanelTab(5);  // the recorder
                for (int c : kRecorderButtons) click(c);
                for (Qt::Key k : {Qt::Key_F9, Qt::Key_F10, Qt::Key_F11})
                    QTest::keyClick(ui::panelWidget(mainpanel), k);
            });
        }
        if (requests == 20) {
            for (int c : kDimmedWhileRunning)
                dimmedAfterPresses = dimmedAfterPresses && ui::isDimmed(c);
        }
    };
    click(MAINP_SEND);

    EXPECT_TRUE(pressed);
    // The send's own 33 exchanges, in order and nothing between them.
    std::vector<int> orders{1, 1};
    orders.insert(orders.end(), 31, 2);
    ASSERT_EQ(log().orders(), orders);
    for (int r = 0; r < 31; ++r) EXPECT_EQ(wordOf(log().requests()[2 + r], 2), r);
    for (int r = 0; r < 31; ++r) EXPECT_EQ(sim->sensor.ram()[row(r)], 1000 + r) << "row " << r;
    EXPECT_EQ(comecho, 1);
    EXPECT_TRUE(dimmedAfterPresses);
    const int refused = popups->count("ATTENTION!",
                                      "The sensor is busy with another operation.\n"
                                      "Try again when it has ended.");
    EXPECT_EQ(refused, 1);  // CHANGE BAUDRATE said so (over TCP it is hidden, not dimmed)
    // Afterwards everything is usable again.
    EXPECT_FALSE(ExchangeRunning());
    for (int c : kDimmedWhileRunning) EXPECT_FALSE(ui::isDimmed(c)) << c;
}

INSTANTIATE_TEST_SUITE_P(Links, OneExchange, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);

}  // namespace
}  // namespace test

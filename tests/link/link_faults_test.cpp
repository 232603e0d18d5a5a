// What the operator sees when the link misbehaves: answers that are no data frames, a read
// answer for another row, a time-out followed by good frames, a closed TCP link, and many
// reconnects in a row against the simulator program.
#include <QTimer>

#include "link/exchange.h"
#include "link/request.h"
#include "support/exchange_fixture.h"
#include "support/sim_process.h"
#include "support/wait_until.h"

using namespace velmora;

namespace test {
namespace {

// Runs GO until `frames` data requests have gone out, then STOP.
void goFor(RequestLog& log, int frames) {
    int seen = 0;
    log.onRequest = [&seen, frames](const Request& r) {
        if (wordOf(r, 1) == 5 && ++seen == frames) QTimer::singleShot(0, [] { click(MAINP_STOP); });
    };
    click(MAINP_GO);
    log.onRequest = nullptr;
}

std::string identification() { return "VELMORA SENSOR SIMULATOR V1.0"; }

class LinkFaults : public BothLinks {};

// Frames whose header or order is wrong are counted and not shown; the loop goes on, and
// the first good frame brings the page and the status back.
TEST_P(LinkFaults, AnswersThatAreNoDataFramesAreRejected) {
    ASSERT_EQ(status(), identification());
    ASSERT_TRUE(sim->fault("corrupt 5 3 77"));  // word 1 reads 77: not the answer to order 5
    dataR = 1234;
    ui::setValue(DATAP_RED, 1234);
    goFor(log(), 4);
    EXPECT_EQ(dataR, 1234);  // nothing of them reached the variables or the page
    EXPECT_EQ(ui::intValue(DATAP_RED), 1234);
    EXPECT_EQ(status(), "FRAMES REJECTED: 4");
    EXPECT_EQ(dataStatus(), "FRAMES REJECTED: 4");
    EXPECT_TRUE(ui::isDimmed(DATAP_RED));
    EXPECT_EQ(poll, 0);

    sim->faults.clear();
    ASSERT_TRUE(sim->fault("corrupt 5 1 every 2"));  // every second header is damaged
    int shownR = -1;
    std::vector<std::string> seen;
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) != 5) return;
        seen.push_back(status());
        if (seen.size() == 2) shownR = ui::intValue(DATAP_RED);
        if (seen.size() == 3) QTimer::singleShot(0, [] { click(MAINP_STOP); });
    };
    click(MAINP_GO);
    log().onRequest = nullptr;
    // Each request finds the status the frame before it left: good, rejected, good.
    EXPECT_EQ(seen, (std::vector<std::string>{"FRAMES REJECTED: 4", identification(),
                                              "FRAMES REJECTED: 1"}));
    EXPECT_NE(shownR, 1234);
    EXPECT_EQ(status(), identification());
    EXPECT_NE(dataR, 1234);
    EXPECT_FALSE(ui::isDimmed(DATAP_RED));
}

// A time-out greys the page; the next good frame clears "TIMEOUT" and the grey.
TEST_P(LinkFaults, GoodFramesAfterATimeoutClearTheStatus) {
    ASSERT_TRUE(sim->fault("drop 5 once"));
    click(MAINP_GO);
    EXPECT_EQ(status(), "TIMEOUT");
    EXPECT_TRUE(ui::isDimmed(DATAP_RED));
    EXPECT_TRUE(ui::isDimmed(DATAP_COLORBOX));
    goFor(log(), 2);
    EXPECT_EQ(status(), identification());
    EXPECT_EQ(dataStatus(), identification());
    EXPECT_FALSE(ui::isDimmed(DATAP_RED));
}

// An identification without text (every byte zero, or nothing before the first zero byte)
// is no sensor's answer: the connection fails as for a missing answer, without reading the
// parameters and without ACCEPT; a sensor that identifies itself again connects.
TEST_P(LinkFaults, IdentificationWithoutTextFailsTheConnection) {
    for (const std::string& id : {std::string(), std::string("\0LATE TEXT", 10)}) {
        SCOPED_TRACE(id.size());
        sim->sensor.setIdentification(id);
        log().clear();
        click(INTERFACEP_TRY);
        EXPECT_EQ(comecho, 0);
        EXPECT_EQ(status(), "TIMEOUT");
        EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));
        ASSERT_FALSE(log().orders().empty());
        EXPECT_EQ(log().orders().back(), 7);  // no parameter read after it
    }
    sim->sensor.setIdentification(identification());
    click(INTERFACEP_TRY);
    EXPECT_EQ(comecho, 1);
    EXPECT_EQ(status(), identification());
    EXPECT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT));
}

// GET answered for another row is a failed exchange: it stops there, and what the operator
// typed and has not sent stays on the page.
TEST_P(LinkFaults, GetWithAnAnswerForAnotherRowFailsAndKeepsTheEdits) {
    ui::setValue(PARAP1_INTLIM, 777);
    ASSERT_TRUE(sim->fault("corrupt 4 5 once"));  // the first row's answer names row 255
    log().clear();
    click(MAINP_GET);
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(status(), "TIMEOUT");
    EXPECT_EQ(ui::intValue(PARAP1_INTLIM), 777);
    EXPECT_EQ(log().orders(), (std::vector<int>{3, 3, 4}));
}

TEST_P(LinkFaults, ReadAnswerWithAnotherHeaderOrOrderFails) {
    for (const char* rule : {"corrupt 3 1 once", "corrupt 3 3 once"}) {
        SCOPED_TRACE(rule);
        sim->faults.clear();
        ASSERT_TRUE(sim->fault(rule));
        ui::setValue(PARAP1_INTLIM, 555);
        click(MAINP_GET);
        EXPECT_EQ(comecho, 0);
        EXPECT_EQ(ui::intValue(PARAP1_INTLIM), 555);
    }
}

// The server gone: the status says how to reopen the link, and GO, SEND and GET say at
// once that it is closed instead of waiting for a time-out each.
TEST_F(SimTest, ClosedTcpLinkIsSaidAtOnce) {
    startOver(Transport::Tcp);
    sim->tcp->hangUp();
    waitUntil([&] { return !popups->popups.empty(); }, 5000);
    EXPECT_EQ(popups->count("TCP Client", "Server has closed connection!"), 1);
    EXPECT_EQ(status(), "LINK CLOSED: TRY TO CONNECT");
    for (int button : {MAINP_GO, MAINP_SEND, MAINP_GET}) {
        SCOPED_TRACE(button);
        const double start = ui::timer();
        click(button);
        EXPECT_LT(ui::timer() - start, 2.0);  // a second below the 3 s time limit
        EXPECT_EQ(status(), "LINK CLOSED: TRY TO CONNECT");
        EXPECT_EQ(dataStatus(), "LINK CLOSED: TRY TO CONNECT");
    }
    // Reconnecting brings it back.
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), identification());
    EXPECT_EQ(comecho, 1);
}

// The server hangs up instead of answering: the wait ends when the close arrives, not at the
// time limit, and the status says how to reopen the link.
TEST_F(SimTest, HangUpDuringAnAnswerEndsTheWaitAtOnce) {
    startOver(Transport::Tcp);
    ASSERT_TRUE(sim->fault("close 5 once"));
    const double start = ui::timer();
    order = 5;
    FillTxBuf(5, 0, 0, 0);
    GetDataFrame();
    EXPECT_LT(ui::timer() - start, 2.0);  // a second below the 3 s time limit
    EXPECT_NE(bytesToRead, 0);
    EXPECT_EQ(tcpcon, 0);
    SetPopupTimeout();
    EXPECT_EQ(status(), "LINK CLOSED: TRY TO CONNECT");
    EXPECT_EQ(popups->count("TCP Client", "Server has closed connection!"), 1);
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), identification());
}

INSTANTIATE_TEST_SUITE_P(Links, LinkFaults, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);

// TRY TO CONNECT while connected replaces the connection; the old one never undoes the new.
using Reconnect = test::PanelsTest;

TEST_F(Reconnect, FiftyReconnectsToTheSimulatorAllHold) {
    test::ScriptedResponder popups;
    test::SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    writeFile("ComSettings.cfg",
              QByteArray("1\n1\n1\n127.0.0.1\n") + QByteArray::number(sim.tcpPort()) + "\n");
    InitAll();
    ASSERT_EQ(comecho, 1);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        click(INTERFACEP_TRY);
        ASSERT_EQ(comecho, 1);
        ASSERT_EQ(tcpcon, 1);
        ASSERT_EQ(ui::text(INTERFACEP_STATUS).toStdString(), identification());
    }
    // Nothing of the old connections arrives late: a frame still comes, and no pop-up.
    ui::processEvents();
    order = 5;
    FillTxBuf(5, 0, 0, 0);
    GetDataFrame();
    EXPECT_EQ(bytesToRead, 0);
    EXPECT_EQ(popups.count("TCP Client", "Server has closed connection!"), 0);
    CloseTcpConversation();
}

}  // namespace
}  // namespace test

// After a failed exchange the frame variables still hold the sensor's last frame, but it is
// no new measurement: mean-value teach against the simulated sensor, which falls silent,
// answers with no data frame or closes the link while the live loop runs.
#include <QTimer>
#include <vector>

#include "../recorder/recorder_fixture.h"
#include "assist/teach_assist.h"
#include "common/navigation.h"
#include "link/link_open.h"
#include "link/link_status.h"
#include "link/settings.h"
#include "recorder/recorder.h"
#include "support/exchange_fixture.h"
#include "support/wait_until.h"

using namespace velmora;

namespace test {
namespace {

const QString kAfterFailure =
    "The sensor's last exchange failed and no data frame has come since:\nthe values shown are "
    "its last frame, not a new measurement;\n%1 Press GO to receive frames.";

// The frame's displays on the mean-value teach panel.
const int kTeachDisplays[] = {TEACHP1_RED, TEACHP1_GREEN, TEACHP1_BLUE};
constexpr int kTaughtRow = 3;

std::vector<double> capturedRow(int row) {
    std::vector<double> v;
    for (int c = 1; c <= 6; ++c) v.push_back(ui::cellValue(TEACHP1_VALUES, c, row));
    return v;
}
std::vector<double> taughtRow() {
    std::vector<double> row;
    for (int c = 1; c <= 5; ++c) row.push_back(ui::cellValue(TTP_TABLE, c, kTaughtRow + 1));
    return row;
}

class StaleFrame : public BothLinks {};

TEST_P(StaleFrame, AfterAFailedExchangeNoControlTakesTheLastFrameAgain) {
    const bool tcp = GetParam() == Transport::Tcp;
    struct Case {
        const char* what;
        const char* fault;  // the simulator's rule that makes the exchange fail
        bool endsLoop;      // the live loop ends by itself (otherwise the operator's STOP)
    };
    const Case cases[] = {
        {"time-out", "drop 5", true},
        {"rejected answer", "corrupt 5 3 77", false},  // word 1 no longer order 5
        {"closed link", "close 5", true},
    };
    const QString path = file("rec.dat");
    popups->fileAnswers.push_back({ui::FileNew, path});
    ShowChildPanelTab(5);
    click(RECP_SELECT_FILE);
    pick(RECP_MODE, kRecManual);
    ui::setValue(TTP_NO, kTaughtRow);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim->faults.clear();
        if (TcpLinkClosed()) TryToConnect();  // the hang-up of the case before
        ASSERT_FALSE(TcpLinkClosed());
        click(TEACHP1_RESET);
        sim->sensor.scene().setFixed({820, 160, 130});  // the red patch
        log().clear();

        // The live loop of the mean-value teach: one frame captured, then the exchange fails.
        bool captured = false, faulted = false;
        const double deadline = ui::timer() + 30;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (poll != 1) return;
            if (ui::timer() > deadline) return click(MAINP_STOP);
            // A second request goes out only once the first answer has been taken.
            if (!captured && log().requests().size() >= 2) {
                click(TEACHP1_CAPTURE);
                captured = true;
                faulted = sim->fault(c.fault);
            } else if (captured && !c.endsLoop && rejectedFrames > 0) {
                click(MAINP_STOP);
            }
        });
        driver.start(5);
        click(DATAP_TEACHMEAN);  // returns when the loop has ended
        driver.stop();
        ASSERT_TRUE(captured && faulted);
        ASSERT_EQ(ui::intValue(TEACHP1_COUNTER), 1);
        const std::vector<double> first = capturedRow(1);
        if (c.endsLoop) {
            EXPECT_EQ(status(), tcp && std::string(c.fault) == "close 5"
                                    ? "LINK CLOSED: TRY TO CONNECT"
                                    : "TIMEOUT");
        }

        // The teach panel greys its displays as the data page does, and nothing takes the
        // frame they show: not CAPTURE again and again, nor RECORD FRAME or TEACH DATA TO.
        for (int d : kTeachDisplays) EXPECT_TRUE(ui::isDimmed(d)) << d;
        EXPECT_TRUE(ui::isDimmed(DATAP_RED));
        const std::vector<double> rowBefore = taughtRow();
        popups->popups.clear();
        for (int k = 0; k < 4; ++k) click(TEACHP1_CAPTURE);
        click(RECP_MANUAL);
        click(TTP_TEACHDATATO);
        EXPECT_EQ(ui::intValue(TEACHP1_COUNTER), 1);
        EXPECT_EQ(capturedRow(2), std::vector<double>(6, 0.0));
        EXPECT_EQ(popups->count("ATTENTION!", kAfterFailure.arg("the frame was not captured.")), 4);
        EXPECT_EQ(popups->count("ATTENTION!", kAfterFailure.arg("the line was not recorded.")), 1);
        EXPECT_EQ(popups->count("ATTENTION!", kAfterFailure.arg("nothing was taught.")), 1);
        EXPECT_FALSE(QFile::exists(path)) << "no line, so no header either";
        EXPECT_EQ(taughtRow(), rowBefore);

        // A new frame of another colour is a measurement again.
        sim->faults.clear();
        if (TcpLinkClosed()) TryToConnect();
        sim->sensor.scene().setFixed({170, 760, 210});  // the green patch
        log().onRequest = [](const Request& r) {
            if (wordOf(r, 1) == 5) QTimer::singleShot(0, [] { click(MAINP_STOP); });
        };
        click(MAINP_GO);
        log().onRequest = nullptr;
        ASSERT_FALSE(ui::isDimmed(DATAP_RED)) << "no frame came";
        for (int d : kTeachDisplays) EXPECT_FALSE(ui::isDimmed(d)) << d;
        popups->popups.clear();
        click(TEACHP1_CAPTURE);
        EXPECT_TRUE(popups->popups.empty());
        EXPECT_EQ(ui::intValue(TEACHP1_COUNTER), 2);
        EXPECT_NE(capturedRow(2), first);
    }
}

// A server that hangs up between two exchanges: none failed, but the link is gone, and so is
// the sensor the last frame came from. (A serial line cannot tell; its next exchange fails.)
class ServerHangUp : public BothLinks {};

TEST_P(ServerHangUp, LeavesTheLastFrameNoMeasurement) {
    const QString path = file("rec.dat");
    popups->fileAnswers.push_back({ui::FileNew, path});
    ShowChildPanelTab(5);
    click(RECP_SELECT_FILE);
    pick(RECP_MODE, kRecManual);
    log().onRequest = [](const Request& r) {
        if (wordOf(r, 1) == 5) QTimer::singleShot(0, [] { click(MAINP_STOP); });
    };
    click(MAINP_GO);
    log().onRequest = nullptr;
    ASSERT_TRUE(frameReceived);

    popups->popups.clear();
    sim->tcp->hangUp();
    ASSERT_TRUE(waitUntil(
        [&] { return popups->count("TCP Client", "Server has closed connection!") == 1; }, 5000));
    for (int d : kTeachDisplays) EXPECT_TRUE(ui::isDimmed(d)) << d;
    ShowChildPanelTab(5);
    click(RECP_MANUAL);
    EXPECT_EQ(popups->count("ATTENTION!", kAfterFailure.arg("the line was not recorded.")), 1);
    EXPECT_FALSE(QFile::exists(path)) << "no line, so no header either";
}

INSTANTIATE_TEST_SUITE_P(Tcp, ServerHangUp, ::testing::Values(Transport::Tcp), linkName);

INSTANTIATE_TEST_SUITE_P(Links, StaleFrame, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);

}  // namespace
}  // namespace test

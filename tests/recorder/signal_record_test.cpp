// A recording running against the simulated sensor with a pop-up open inside it (a help
// text, a warning: any message the operator has not answered yet), when the program gets
// SIGTERM. The program's own handling of the signals is installed, and the signal is raised
// in this process: the message closes, the recording stops at its next step and says
// nothing more, the main window's close is on its way, and every line in the file is whole.
//
// The end cannot be undone, so this is the one test of its program.
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <functional>

#include "app/signal_end.h"
#include "recorder_fixture.h"

using namespace velmora;

namespace test {
namespace {

QWidget* openMessage() {
    QWidget* w = QApplication::activeModalWidget();
    return w && w->isVisible() && w->inherits("QMessageBox") ? w : nullptr;
}

TEST_P(RecorderTest, SignalWithAMessageOpenInARecordingEndsBoth) {
    EndOnSignals(*QApplication::instance());
    const QString path = chooseNewFile("rec.dat");
    test::typeNumber(RECP_INTERVAL, 0);
    test::typeNumber(RECP_COUNT, 100000);  // far more than it takes till the signal
    popups->popups.clear();

    // Some lines in, a real message opens from inside the recording; once it is up, the
    // signal comes. Each look is a new single shot: a timer does not fire again while its
    // own call waits in the message.
    QObject context;
    bool messageShown = false, messageReturned = false, raised = false;
    std::function<void()> look = [&] {
        if (raised) return;
        QTimer::singleShot(20, &context, look);
        if (!messageShown && ui::intValue(RECP_RECORDED) >= 3) {
            messageShown = true;
            ui::setResponder(nullptr);  // the real dialogs from here on
            ui::messagePopup("INFO!", "Asked for while recording.");
            messageReturned = true;
        } else if (messageShown && !messageReturned && openMessage()) {
            raised = true;
            ::raise(SIGTERM);
        }
    };
    // A message left open would hold the recording for ever: after the deadline it is
    // closed by hand, the recording stopped, and the test fails.
    QDeadlineTimer deadline(30000);
    bool closedByHand = false;
    QTimer watchdog;
    watchdog.setInterval(100);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (!deadline.hasExpired()) return;
        closedByHand = true;
        EndAcquisitionLoop();
        if (QWidget* d = QApplication::activeModalWidget()) d->close();
    });
    QTimer::singleShot(20, &context, look);
    watchdog.start();
    click(RECP_START);  // returns when the recording has ended
    watchdog.stop();

    ASSERT_TRUE(raised);
    EXPECT_FALSE(closedByHand) << "the message and the recording outlived the signal";
    EXPECT_TRUE(messageReturned);
    EXPECT_EQ(poll, 0);
    EXPECT_TRUE(ui::popupsEnded());
    // The recording's closing message was not shown: the real dialogs were in place, and
    // none is open now.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    const QStringList lines = recordLines(path);
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(fileBytes(path).startsWith(kHeader));
    EXPECT_TRUE(fileBytes(path).endsWith("\r\n"));
    for (int i = 1; i < lines.size(); ++i) EXPECT_TRUE(wellFormed(lines[i])) << i;
    EXPECT_LT(lines.size() - 1, 100000);
    EXPECT_EQ(lines.size() - 1, ui::intValue(RECP_RECORDED));
}

INSTANTIATE_TEST_SUITE_P(Links, RecorderTest, ::testing::Values(Transport::Tcp), linkName);

}  // namespace
}  // namespace test

// A signal while the program waits for a sensor that does not answer: the wait ends at its
// next look instead of running out its time, so a silent sensor never holds the end. The
// program's own handling of the signals is installed and the signal raised in this process;
// the end cannot be undone, so each case runs in a program of its own under ctest.
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>

#include "app/signal_end.h"
#include "events/wait.h"
#include "link/link_exchange.h"
#include "link/request.h"
#include "support/exchange_fixture.h"

using namespace velmora;

namespace test {
namespace {

using SignalWait = BothLinks;

TEST_P(SignalWait, EndsAWaitForASilentSensorAtOnce) {
    EndOnSignals(*QCoreApplication::instance());
    ASSERT_TRUE(sim->fault("drop 5"));
    QTimer::singleShot(200, [] { ::raise(SIGTERM); });
    QElapsedTimer waited;
    waited.start();
    order = 5;
    FillTxBuf(5, 0, 0, 0);
    GetDataFrame();
    // Without the signal the wait runs its whole time-out; with it, it ends a fraction of
    // a second after the signal, a second or more before the time-out.
    EXPECT_NE(bytesToRead, 0);
    EXPECT_LT(waited.elapsed() / 1000.0, kAnswerLimit - 1.0);
    EXPECT_TRUE(events::endRequested());
}

INSTANTIATE_TEST_SUITE_P(Links, SignalWait, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);

}  // namespace
}  // namespace test

// ---- velmora-cli: the live loop of watch and publish, a turn at a time ---------------------
#include "cli_live_loop.h"

#include <signal.h>

#include <csignal>

#include "cli_link.h"
#include "events/wait.h"
#include "link/link_exchange.h"
#include "link/request.h"
#include "link/state.h"
#include "params/variables.h"
#include "protocol/frame.h"

namespace cli {

using namespace velmora;

namespace {

volatile std::sig_atomic_t interruptSeen = 0;

void onInterrupt(int) { interruptSeen = 1; }

}  // namespace

int countOption(const QCommandLineParser& parser, long long& count) {
    count = -1;
    if (!parser.isSet("count")) return kExitOk;
    bool ok = false;
    count = parser.value("count").toLongLong(&ok);
    if (!ok || count < 1)
        return fail(
            kExitBadInput,
            QString("--count %1: give a number of frames from 1").arg(parser.value("count")));
    return kExitOk;
}

int maxFailuresOption(const QCommandLineParser& parser, long long& maxFailures) {
    maxFailures = kDefaultMaxFailures;
    if (!parser.isSet("max-failures")) return kExitOk;
    bool ok = false;
    maxFailures = parser.value("max-failures").toLongLong(&ok);
    if (!ok || maxFailures < 1)
        return fail(kExitBadInput, QString("--max-failures %1: give a number of failures from 1")
                                       .arg(parser.value("max-failures")));
    return kExitOk;
}

void catchInterrupt() {
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;  // the loop ends after the exchange under way
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool interrupted() { return interruptSeen != 0; }

Turn LiveLoop::next() {
    if (keepGoing_ && !glitches_.linkReady()) return Turn::NoLink;
    order = frame::kDataFrame;
    FillTxBuf(frame::kDataFrame, 0, 0, 0);
    GetDataFrame();
    if (interrupted()) return Turn::Interrupted;
    if (bytesToRead != 0) ReactToFailedExchange();
    if (exchangeFailed()) {
        lateAnswerDue_ = true;
        if (!keepGoing_) {
            failure_ = failureText();
            return Turn::Failed;
        }
        glitches_.missed();
        return Turn::Failed;
    }
    if (!IsDataAnswer() || (lateAnswerDue_ && !AnswerAloneOnTheLine(kLateAnswerQuiet))) {
        // Anything but a data answer is no measurement: not taken, as in the window. It is
        // a failed turn like a missing answer. So is an answer with another right behind it
        // after a missed one: the late answer and this one's, which is which unknown.
        if (!keepGoing_) {
            failure_ = rejectedAnswer(szReadBuf);
            return Turn::Failed;
        }
        glitches_.rejected(szReadBuf);
        return Turn::Failed;
    }
    GetRxBufData();
    CopyDatatoVars();
    lateAnswerDue_ = false;
    glitches_.shown();
    return Turn::Frame;
}

void LiveLoop::rest() {
    events::processEvents();
    events::sleepSeconds(kFramePause);
}

int LiveLoop::finish(const QString& command, long long frames) const {
    if (glitches_.givingUp())
        return fail(kExitNoAnswer, QString("%1: giving up after %2 failures in a row: %3")
                                       .arg(command)
                                       .arg(glitches_.inRow())
                                       .arg(glitches_.summary(frames)));
    if (glitches_.anyFailed()) return fail(kExitMissed, command + ": " + glitches_.summary(frames));
    return kExitOk;
}

}  // namespace cli

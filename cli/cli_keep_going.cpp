// ---- velmora-cli: watch --keep-going, its failures counted and the lost link opened again ---
#include "cli_keep_going.h"

#include <QStringList>

#include "cli_link.h"
#include "events/wait.h"
#include "link/link_name.h"
#include "link/link_open.h"
#include "link/state.h"
#include "link/trace.h"
#include "protocol/frame.h"

namespace cli {

using namespace velmora;

namespace {

// "1 frame", "2 frames".
QString counted(long long n, const char* noun) {
    return QString("%1 %2%3").arg(n).arg(noun).arg(n == 1 ? "" : "s");
}

}  // namespace

bool KeepGoing::linkReady() {
    if (!lost_) return true;
    // A sensor that dropped the connection takes the next one at once; one that is away
    // (restarting, unplugged), or drops every connection again before a frame, is asked
    // again after a pause that costs no CPU.
    if (openedSinceFrame_) events::pauseProcessingEvents(kReopenPause);
    openedSinceFrame_ = true;
    if (openLink() != kExitOk) {  // said by openLink
        ++failedOpenings_;
        ++inRow_;
        return false;
    }
    lost_ = false;
    say((comprotocol == kProtocolTcp ? "reconnected to " : "reopened ") + LinkName());
    return true;
}

void KeepGoing::missed() {
    say(failureText());
    forgetFailure();
    ++inRow_;
    // A serial device that went away (a USB adapter pulled out, a line hung up) may be back
    // when opened again by its path.
    lost_ = TcpLinkClosed() || serialDeviceGone();
    ++(lost_ ? closed_ : missing_);
}

QString rejectedAnswer(const unsigned char* answer) {
    if (traceOn) TraceEvent("BAD-ANSWER", "order 5: not a data frame");
    return QString("a rejected answer starting %1 to order %2 (data frame) from %3")
        .arg(QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(answer), 4).toHex(' ').toUpper()))
        .arg(int(frame::kDataFrame))
        .arg(LinkName());
}

void KeepGoing::rejected(const unsigned char* answer) {
    ++rejected_;
    ++inRow_;
    say(rejectedAnswer(answer));
}

QString KeepGoing::summary(long long frames) const {
    QStringList kinds;
    if (missing_ > 0) kinds << counted(missing_, "missing answer");
    if (rejected_ > 0) kinds << counted(rejected_, "rejected answer");
    if (closed_ > 0) kinds << counted(closed_, "closed link");
    if (failedOpenings_ > 0) kinds << counted(failedOpenings_, "failed reopening");
    const long long all = missing_ + rejected_ + closed_ + failedOpenings_;
    return QString("%1, %2 (%3)")
        .arg(counted(frames, "frame"), counted(all, "failure"), kinds.join(", "));
}

}  // namespace cli

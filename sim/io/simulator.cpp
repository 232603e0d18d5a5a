/*
 * Ties one sensor and one fault plan to the links and control channels, all on the Qt event loop.
 * start() opens the logs, runs the start-up commands, opens the links and the control port, and
 * only then reports readiness and starts the automatic timer. Lines from stdin and control sockets
 * meet in control(), which hands them to runControl() with ctx_ and carries out the action that
 * comes back. Automatic frames go to whichever link last completed a request.
 */
#include "io/simulator.h"

#include <unistd.h>

#include <QTcpSocket>

namespace vsim {

// The rate becomes a timer period: 10 per second gives 100 ms. The lower bound of 1 prevents a
// division by zero, and rates above 1000 would round the period down to 0.
Simulator::Simulator(const Options& opt, QObject* parent)
    : QObject(parent),
      opt_(opt),
      sensor_(opt.eeprom.toStdString()),
      ctx_{sensor_, faults_, 1000 / std::max(1, opt.autoRate)} {
    // Set after the sensor was built from its EEPROM file, so that the options win over stored
    // values.
    if (opt_.baud >= 0) sensor_.setBaudIndex(opt_.baud);
    if (!opt_.id.isEmpty()) sensor_.setIdentification(opt_.id.toStdString());
    autoTimer_.setTimerType(Qt::PreciseTimer);
    connect(&autoTimer_, &QTimer::timeout, this, &Simulator::autoTick);
    connect(&controlServer_, &QTcpServer::newConnection, this, &Simulator::acceptControl);
}

Simulator::~Simulator() {
    if (frameLog_) std::fclose(frameLog_);
    if (requestLog_) std::fclose(requestLog_);
}

// On failure, whatever was already opened stays open until the destructor runs.
bool Simulator::start(FILE* out, QString& err) {
    if (!sensor_.lastError().empty())
        std::fprintf(stderr, "velmora-sim: %s\n", sensor_.lastError().c_str());

    if (!opt_.frameLog.isEmpty()) {
        frameLog_ = std::fopen(opt_.frameLog.toLocal8Bit().constData(), "w");
        if (!frameLog_) {
            err = "cannot write the frame log " + opt_.frameLog;
            return false;
        }
    }
    if (!opt_.requestLog.isEmpty()) {
        requestLog_ = std::fopen(opt_.requestLog.toLocal8Bit().constData(), "w");
        if (!requestLog_) {
            err = "cannot write the request log " + opt_.requestLog;
            return false;
        }
    }
    // No link exists yet, so faults are in place before the first byte is served. The counters
    // read 0 here, a disconnect has nothing to act on, and injected bytes go to pendingInjects_.
    for (const QString& c : opt_.commands) {
        const ControlResult r = control(c.toStdString());
        if (!r.ok) {
            err = QString("'%1': %2").arg(c, QString::fromStdString(r.text).trimmed());
            return false;
        }
    }

    if (opt_.tcpPort >= 0) {
        tcp_ = std::make_unique<TcpLink>(sensor_, faults_, opt_.idleGapMs);
        // Set only when the log is open, which is why logRequest() uses requestLog_ without a
        // check.
        if (requestLog_)
            tcp_->session().onRequest = [this](const uint8_t* q, const Answer& a) {
                logRequest(q, a);
            };
        if (!tcp_->listen(opt_.listen, quint16(opt_.tcpPort), err)) return false;
        connect(tcp_.get(), &Link::requestSeen, this, [this](Link* l) { active_ = l; });
        connect(tcp_.get(), &TcpLink::peerArrived, this, [this] {
            // Bytes queued before the program was there go out as soon as it is.
            for (const auto& b : pendingInjects_) tcp_->inject(b);
            pendingInjects_.clear();
        });
        // With both links served, TCP gets the automatic frames until a request arrives on the
        // pseudo-terminal.
        active_ = tcp_.get();
    }
    if (opt_.pty) {
        pty_ = std::make_unique<PtyLink>(sensor_, faults_, opt_.idleGapMs, opt_.pace);
        if (requestLog_)
            pty_->session().onRequest = [this](const uint8_t* q, const Answer& a) {
                logRequest(q, a);
            };
        if (!pty_->open(opt_.ptyLink, err)) return false;
        connect(pty_.get(), &Link::requestSeen, this, [this](Link* l) { active_ = l; });
        connect(pty_.get(), &PtyLink::reopened, this, [out](const QString& dev) {
            std::fprintf(out, "pty %s\n", qPrintable(dev));
            std::fflush(out);
        });
        if (!active_) active_ = pty_.get();
    }
    if (!tcp_ && !pty_) {
        err = "nothing to serve: give --tcp PORT and/or --pty";
        return false;
    }
    if (opt_.controlPort >= 0 && !controlServer_.listen(opt_.listen, quint16(opt_.controlPort))) {
        err = "control port: " + controlServer_.errorString();
        return false;
    }

    // The bare port comes before all other output, so a script can read it as the first line.
    if (tcp_ && opt_.printPort) std::fprintf(out, "%u\n", unsigned(tcp_->port()));
    if (tcp_)
        std::fprintf(out, "tcp %s %u\n", qPrintable(opt_.listen.toString()),
                     unsigned(tcp_->port()));
    if (pty_) {
        std::fprintf(out, "pty %s\n", qPrintable(pty_->devicePath()));
        if (!opt_.ptyLink.isEmpty()) std::fprintf(out, "link %s\n", qPrintable(opt_.ptyLink));
    }
    if (controlServer_.isListening())
        std::fprintf(out, "control %u\n", unsigned(controlServer_.serverPort()));
    // Printed once every link and the control port are open, then flushed, since stdout to a pipe
    // is buffered and a waiting parent would not see it.
    std::fprintf(out, "ready\n");
    std::fflush(out);

    if (opt_.controlStdin) {
        stdinNote_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        connect(stdinNote_.get(), &QSocketNotifier::activated, this, &Simulator::stdinReadable);
    }
    // Started last, so it takes the period as the start-up commands left it.
    autoTimer_.start(ctx_.autoPeriodMs);
    return true;
}

ControlResult Simulator::control(const std::string& line) {
    // The totals are summed afresh over both links before each command, so the command sees
    // current values and nothing is counted twice.
    ctx_.partials = ctx_.requests = ctx_.backlog = 0;
    for (Link* l : {static_cast<Link*>(tcp_.get()), static_cast<Link*>(pty_.get())}) {
        if (!l) continue;
        ctx_.partials += l->session().stats().partials;
        ctx_.requests += l->session().stats().requests;
        ctx_.backlog += l->backlog();
    }
    ControlResult r = runControl(line, ctx_);
    // Restarted only when the period changed; otherwise every command would push the next
    // automatic frame back. During start-up the timer is not active and is left alone.
    if (autoTimer_.isActive() && autoTimer_.interval() != ctx_.autoPeriodMs)
        autoTimer_.start(ctx_.autoPeriodMs);
    switch (r.action) {
        case ControlResult::Action::Disconnect:
            if (tcp_) tcp_->hangUp();
            if (pty_) pty_->hangUp();
            break;
        case ControlResult::Action::Inject: {
            bool sent = false;
            // Goes to every link with a peer. The pseudo-terminal counts as one while its master
            // is open, even if no program has opened the slave.
            for (Link* l : {static_cast<Link*>(tcp_.get()), static_cast<Link*>(pty_.get())})
                if (l && l->hasPeer()) l->inject(r.bytes), sent = true;
            if (!sent) {
                pendingInjects_.push_back(r.bytes);
                r.text = "ok queued until a program connects\n";
            }
            break;
        }
        case ControlResult::Action::Quit:
            emit quitRequested();
            break;
        case ControlResult::Action::None:
            break;
    }
    return r;
}

void Simulator::autoTick() {
    if (!sensor_.autoSending()) return;
    Link* link = active_;
    Reply reply;
    // The session builds the frame before the peer is checked; without a peer the frame is
    // dropped, neither counted nor logged.
    if (!link || !link->session().autoTick(reply)) return;
    if (!link->hasPeer()) return;
    link->deliver(reply);
    ++ctx_.autoFrames;
    // Words are high byte first: bytes 1 and 244 are logged as 1 * 256 + 244 = 500. An odd last
    // byte is left out. The line is written when the frame is queued, so a delayed frame is logged
    // before it leaves.
    if (frameLog_) {
        // The frame as it left, word by word (a fault may have changed or lengthened it).
        for (size_t i = 0; i + 1 < reply.bytes.size(); i += 2)
            std::fprintf(frameLog_, i ? " %u" : "%u",
                         unsigned(reply.bytes[i]) << 8 | reply.bytes[i + 1]);
        std::fputc('\n', frameLog_);
        std::fflush(frameLog_);
    }
}

void Simulator::logRequest(const uint8_t* request, const Answer& answer) {
    // The request's words, then after " :" the sensor's answer (before the fault plan).
    for (int i = 0; i < frame::kWords; ++i)
        std::fprintf(requestLog_, i ? " %u" : "%u", unsigned(frame::getWord(request, i)));
    std::fputs(" :", requestLog_);
    // Counts whole words only: a length of 5 gives words 0 and 1, and a length of 0 leaves nothing
    // after the colon.
    for (int i = 0; 2 * i + 1 < answer.length; ++i)
        std::fprintf(requestLog_, " %u", unsigned(frame::getWord(answer.bytes.data(), i)));
    std::fputc('\n', requestLog_);
    std::fflush(requestLog_);
}

// Calls reply exactly once and before returning, so a callback may capture a socket by pointer.
void Simulator::lineFromChannel(const std::string& line,
                                const std::function<void(const std::string&)>& reply) {
    reply(control(line).text);
}

void Simulator::stdinReadable() {
    char buf[1024];
    // One read per activation: stdin is not set non-blocking, so a second read could stall the
    // whole event loop. Remaining input activates the notifier again.
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {  // stdin closed: keep serving, stop listening to it
        stdinNote_->setEnabled(false);
        return;
    }
    stdinLine_.append(buf, size_t(n));
    // A read may end in mid-line or hold several lines; the unfinished tail stays in stdinLine_
    // until its newline arrives.
    for (size_t nl; (nl = stdinLine_.find('\n')) != std::string::npos;) {
        const std::string line = stdinLine_.substr(0, nl);
        stdinLine_.erase(0, nl + 1);
        lineFromChannel(line, [](const std::string& text) {
            std::fputs(text.c_str(), stdout);
            std::fflush(stdout);
        });
    }
}

void Simulator::acceptControl() {
    while (QTcpSocket* s = controlServer_.nextPendingConnection()) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            // An incomplete line stays in the socket's buffer until the rest comes. readLine()
            // keeps the line end, which trimmed() removes.
            while (s->canReadLine()) {
                const std::string line = s->readLine().trimmed().toStdString();
                lineFromChannel(line, [s](const std::string& text) {
                    s->write(text.data(), qint64(text.size()));
                });
            }
        });
    }
}

}  // namespace vsim

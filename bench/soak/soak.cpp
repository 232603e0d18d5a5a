// The fault soak's engine; see soak.h.
#include "soak.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "app/startup.h"
#include "calib/white_light.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "display/graphs.h"
#include "display/live.h"
#include "link/commands.h"
#include "link/connect.h"
#include "link/exchange.h"
#include "link/link_status.h"
#include "link/request.h"
#include "link/serial_ports.h"
#include "link/serial_transport.h"
#include "link/state.h"
#include "params/block.h"
#include "params/variables.h"
#include "protocol/frame.h"
#include "support/sim_process.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace soak {

void readRss(long& rssKb, long& hwmKb) {
    rssKb = hwmKb = -1;
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) rssKb = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) hwmKb = std::atol(line.c_str() + 6);
    }
}

namespace {

constexpr const char* kTimeoutText = "TIMEOUT";
constexpr const char* kLinkClosedText = "LINK CLOSED: TRY TO CONNECT";
constexpr const char* kClosedPopup = "Server has closed connection!";
constexpr double kEventDeadline = 5.0;  // seconds for anything the soak waits on
constexpr int kFailureLines = 30;

enum Op : int { OpData, OpWrite, OpRead, OpIdentify, kOps };
const char* opName(int op) {
    static const char* names[] = {"data", "write", "read", "identify"};
    return names[op];
}

// Pop-ups are recorded, never shown.
class Popups : public ui::Responder {
public:
    Popups() : previous_(ui::responder()) { ui::setResponder(this); }
    ~Popups() override { ui::setResponder(previous_); }
    void message(const QString& title, const QString& text) override {
        messages.push_back((title + ": " + text).toStdString());
        if (text == kClosedPopup) ++closed;
    }
    bool confirm(const QString&, const QString&) override { return true; }
    ui::FileSelectResult fileSelect(const QString&, const QString&, const QString&, const QString&,
                                    QString*) override {
        return ui::FileNone;
    }
    ui::FileSelectResult fileOpen(const QString&, const QString&, const QString&, const QString&,
                                  QString*) override {
        return ui::FileNone;
    }
    std::vector<std::string> messages;
    long closed = 0;

private:
    ui::Responder* previous_;
};

QList<comlink::SerialPortFacts> noSerialPorts() { return {}; }

// Handles events until `done` holds or the deadline passes; never spins.
bool waitFor(const std::function<bool()>& done, double seconds = kEventDeadline) {
    const double end = ui::timer() + seconds;
    for (;;) {
        ui::processEvents();
        if (done()) return true;
        const double left = end - ui::timer();
        if (left <= 0) return false;
        ui::waitForEvents(std::min(left, 0.05));
    }
}

std::string statusText() { return ui::text(INTERFACEP_STATUS).toStdString(); }
std::string dataStatusText() { return ui::text(DATAP_STATUS).toStdString(); }

// The live loop's handling of one data exchange (GetData without its pause and STOP).
bool dataExchange() {
    order = frame::kDataFrame;
    FillTxBuf(frame::kDataFrame, 0, 0, 0);
    GetDataFrame();
    if (bytesToRead != 0) {
        SetPopupTimeout();
        return false;
    }
    if (!AcceptDataAnswer()) return false;
    GetRxBufData();
    CopyDatatoVars();
    SetPanelCalibData();
    SetPanelData();
    ShowGraph();
    return true;
}

// A data frame as the simulator makes it for this request: its ranges, its empty tail, and
// the temperature word the soak set just before asking, so a frame meant for an earlier
// request cannot pass for this one's.
bool plausibleDataFrame(int stamp, std::string& why) {
    std::ostringstream w;
    if (databuf[0] != frame::kAnswer || databuf[1] != frame::kDataFrame)
        w << "header " << databuf[0] << " order " << databuf[1];
    for (int i : {2, 3, 4, 9, 10, 11})
        if (databuf[i] > 4095) w << " word " << i << "=" << databuf[i];
    for (int i : {5, 6, 7})
        if (databuf[i] > 10000) w << " word " << i << "=" << databuf[i];
    if (databuf[12] != stamp) w << " temperature " << databuf[12] << " (set " << stamp << ")";
    if (databuf[14] > 1) w << " trigger " << databuf[14];
    if (databuf[16] != 0 || databuf[17] != 0) w << " tail " << databuf[16] << "," << databuf[17];
    why = w.str();
    return why.empty();
}

class LinkSoak {
public:
    LinkSoak(bool tcp, const Options& opt)
        : tcp_(tcp), opt_(opt), rng_(opt.seed * 2 + (tcp ? 0 : 1)) {
        report_.link = tcp ? "tcp" : "pty";
    }
    LinkReport run();

private:
    void fail(const std::string& what);
    bool control(const std::string& line);
    long requests();
    int pickKind(int op);
    std::string faultRule(int kind, int op);
    int classify(int op, bool dataOk);
    void checkReaction(int kind, int op, int reaction, const std::string& rule);
    void checkWritePopups(long sent, size_t popupsBefore);
    bool checkGood(int op);
    void reconnect();
    void endSimulator();
    bool reactionOk(int kind, int op, int reaction) const;

    bool tcp_;
    const Options& opt_;
    std::mt19937_64 rng_;
    LinkReport report_;
    std::unique_ptr<test::SimProcess> sim_;
    std::unique_ptr<Popups> popups_;
    std::string identity_;
    uint16_t params_[kParaBlockWords] = {};
    std::array<long, kKinds> slowUsed_{};
    long opIndex_ = 0;
    int stamp_ = 0;  // temperature word of the data frame asked for
};

void LinkSoak::fail(const std::string& what) {
    ++report_.failures;
    std::ostringstream line;
    line << report_.link << " op " << opIndex_ << ": " << what << " [status '" << statusText()
         << "', data status '" << dataStatusText() << "']";
    if (report_.failureLines.size() < kFailureLines) report_.failureLines.push_back(line.str());
    if (opt_.verbose) std::fprintf(stderr, "FAIL %s\n", line.str().c_str());
}

bool LinkSoak::control(const std::string& line) {
    const std::string reply = sim_->control(line);
    if (reply.rfind("ok", 0) == 0) return true;
    fail("simulator refused '" + line + "': " + reply);
    return false;
}

long LinkSoak::requests() { return long(sim_->status("requests")); }

// What a SEND that stopped says once the sensor had echoed `echoed` exchanges (the soak
// writes to RAM: the halves, then the 31 rows).
std::string stoppedSendText(long echoed) {
    const std::string mix = ": the sensor holds a mix of old and new parameters. Send again.";
    if (echoed == 1)
        return "ATTENTION!: SEND stopped at the second half of the general parameters" + mix;
    return "ATTENTION!: SEND stopped at row " + std::to_string(echoed - 2) + " of rows 0 to 30" +
           mix;
}

// A write that failed after its first exchange (of `sent` requests, the failed one last)
// says where it stopped; a good one, or one that failed at once, says nothing.
void LinkSoak::checkWritePopups(long sent, size_t popupsBefore) {
    std::vector<std::string> expected;
    if (comecho == 0 && sent >= 2) expected.push_back(stoppedSendText(sent - 1));
    const std::vector<std::string> got(popups_->messages.begin() + long(popupsBefore),
                                       popups_->messages.end());
    if (got == expected) return;
    std::string text = "pop-ups after the write:";
    for (const std::string& g : got) text += " '" + g + "'";
    text += expected.empty() ? ", expected none" : ", expected '" + expected[0] + "'";
    fail(text);
}

int LinkSoak::pickKind(int op) {
    std::uniform_int_distribution<int> slowDraw(0, std::max(1, opt_.slowEvery) - 1);
    std::uniform_int_distribution<int> fastDraw(0, std::max(1, opt_.faultEvery) - 1);
    std::vector<int> allowed;
    auto allowedFor = [op](int k) {
        switch (k) {
            case LateOver:
                return op == OpData;  // so the soak can wait for the late answer
            case Cut35:
            case Corrupt:
                return op != OpIdentify;
            default:
                return true;
        }
    };
    if (opt_.slowEvery > 0 && slowDraw(rng_) == 0) {
        for (int k = Silence; k <= Disconnect; ++k)
            if (allowedFor(k) && (opt_.slowMax < 0 || slowUsed_[k] < opt_.slowMax))
                allowed.push_back(k);
    }
    if (allowed.empty() && opt_.faultEvery > 0 && fastDraw(rng_) == 0) {
        for (int k = Split; k <= ExtraN; ++k)
            if (allowedFor(k)) allowed.push_back(k);
    }
    if (allowed.empty()) return None;
    // The kind seen least so far, so that every kind comes up even in a short run.
    std::shuffle(allowed.begin(), allowed.end(), rng_);
    return *std::min_element(allowed.begin(), allowed.end(), [this](int a, int b) {
        return report_.faults[a] < report_.faults[b];
    });
}

std::string hexBytes(std::mt19937_64& rng, int n) {
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < n; ++i) {
        const unsigned b = unsigned(rng() & 0xFF);
        s += hex[b >> 4];
        s += hex[b & 15];
    }
    return s;
}

// The fault rule for the first answer of the operation; empty for Disconnect between
// exchanges, which goes through the control channel.
std::string LinkSoak::faultRule(int kind, int op) {
    auto pick = [this](int a, int b) {
        return int(std::uniform_int_distribution<int>(a, b)(rng_));
    };
    int ord = 5;
    switch (op) {
        case OpData:
            ord = 5;
            break;
        case OpWrite:
            ord = pick(1, 2);
            break;  // the first half, or the first row
        case OpRead:
            ord = pick(3, 4);
            break;
        case OpIdentify:
            ord = 7;
            break;
    }
    const std::string o = std::to_string(ord);
    switch (kind) {
        case Silence:
            return "drop " + o + " once";
        case LateUnder:
            return "delay " + o + " " + std::to_string(opt_.lateUnderMs) + " once";
        case LateOver:
            return "delay " + o + " " + std::to_string(opt_.lateOverMs) + " once";
        case Cut35:
            return "cut " + o + " 35 once";
        case Disconnect:
            return pick(0, 1) ? "close " + o + " once" : std::string();
        case Split: {
            const int a = pick(1, 20), b = pick(1, 35 - a);
            return "split " + o + " " + std::to_string(a) + "," + std::to_string(b) + " " +
                   std::to_string(pick(0, 20)) + " once";
        }
        case Corrupt: {
            // A byte the program tests: the data header, the read answer's order and half or
            // row, any byte of the echo it compares (18 words of a half, 9 of a row).
            const int last = op == OpData ? 3 : op == OpRead ? 5 : ord == 1 ? 35 : 17;
            return "corrupt " + o + " " + std::to_string(pick(0, last)) + " once";
        }
        case Extra1:
            return "extra " + o + " " + hexBytes(rng_, 1) + " once";
        case ExtraN:
            return "extra " + o + " " + hexBytes(rng_, pick(2, 40)) + " once";
        default:
            return {};
    }
}

int LinkSoak::classify(int op, bool dataOk) {
    const std::string s = statusText(), d = dataStatusText();
    const bool good = op == OpData ? dataOk : comecho == 1;
    if (good) return Ok;
    if (s == kTimeoutText && d == kTimeoutText) return Timeout;
    if (s == kLinkClosedText && d == kLinkClosedText) return LinkClosed;
    if (op == OpData && s.rfind("FRAMES REJECTED: ", 0) == 0 && d == s) return Rejected;
    return Other;
}

bool LinkSoak::reactionOk(int kind, int op, int reaction) const {
    switch (kind) {
        case None:
        case LateUnder:
        case Split:
            return reaction == Ok;
        case Silence:
        case LateOver:
        case Cut35:
            return reaction == Timeout;
        case Corrupt:
            return reaction == (op == OpData ? Rejected : Timeout);
        case Extra1:
        case ExtraN:
            // A data answer with bytes behind it in the same arrival is rejected; bytes
            // that come later are dropped (TCP) or flushed by the next exchange (serial),
            // so the answer may also be taken. For an echo, TCP drops what follows a
            // complete answer; a serial wait that ends with more than 36 bytes waiting
            // fails, one that ends at 36 takes them.
            if (op == OpData) return reaction == Rejected || reaction == Ok;
            return reaction == Ok || (!tcp_ && reaction == Timeout);
        case Disconnect:
            return reaction == (tcp_ ? LinkClosed : Timeout);
    }
    return false;
}

// A successful operation: its answers are whole and in place.
bool LinkSoak::checkGood(int op) {
    switch (op) {
        case OpData: {
            std::string why;
            if (!plausibleDataFrame(stamp_, why)) {
                fail("data frame taken although " + why);
                return false;
            }
            if (statusText() != identity_ || dataStatusText() != identity_) {
                fail("a good data frame left the status as it was");
                return false;
            }
            return true;
        }
        case OpRead:
            CopyVarsToPP();  // the whole parameter set as the program now holds it
            if (std::memcmp(params_, pp, sizeof params_) != 0) {
                int i = 0;
                while (params_[i] == pp[i]) ++i;
                fail("the parameters read differ from those written, word " + std::to_string(i) +
                     ": " + std::to_string(pp[i]) + " instead of " + std::to_string(params_[i]));
                return false;
            }
            return true;
        case OpIdentify:
            if (statusText() != identity_) {
                fail("identification read as '" + statusText() + "'");
                return false;
            }
            return true;
        default:
            return true;  // every echo is compared by the program itself
    }
}

void LinkSoak::checkReaction(int kind, int op, int reaction, const std::string& rule) {
    ++report_.reactions[kind][reaction];
    if (!reactionOk(kind, op, reaction)) {
        fail(std::string(opName(op)) + " with fault " + kindName(kind) + " (" +
             (rule.empty() ? std::string(kind == Disconnect ? "disconnect between exchanges" : "-")
                           : rule) +
             ") ended " + reactionName(reaction));
        return;
    }
    if (reaction == Ok) {
        checkGood(op);
        return;
    }
    // A rejected frame is counted and greyed; the live loop goes on.
    if (reaction == Rejected) {
        if (!ui::isDimmed(DATAP_RED)) fail("the data page is not greyed");
        return;
    }
    // The reaction to a failed exchange: the status (checked by classify), the data page
    // greyed, polling off and the interface page in front.
    if (poll != 0) fail("polling still on after a failed exchange");
    if (!ui::isPanelVisible(interfacepanel)) fail("the interface page is not in front");
    if (!ui::isDimmed(DATAP_RED)) fail("the data page is not greyed");
}

void LinkSoak::reconnect() {
    ++report_.reconnects;
    auto* button = qobject_cast<QAbstractButton*>(ui::controlWidget(INTERFACEP_TRY));
    if (!button) {
        fail("no TRY TO CONNECT button");
        return;
    }
    button->click();
    if (comecho != 1 || statusText() != identity_ || (tcp_ && tcpcon != 1)) {
        ++report_.reconnectFailures;
        fail("TRY TO CONNECT did not bring the link back");
    }
}

// The simulator must end cleanly: a sanitizer's report in it ends it otherwise.
void LinkSoak::endSimulator() {
    const std::string ending = sim_->stop();
    if (!ending.empty()) fail(ending);
    sim_.reset();
}

LinkReport LinkSoak::run() {
    QTemporaryDir dir;
    QElapsedTimer wall;
    wall.start();
    comlink::SetSerialPortSource(noSerialPorts);  // never a port of the machine
    SetProgramDirectory(dir.path().toLocal8Bit().constData());
    popups_ = std::make_unique<Popups>();
    if (LoadPanels() < 0) {
        fail("the panels did not load");
        return report_;
    }

    std::vector<std::string> args;
    if (tcp_) {
        args = {"--tcp", "0"};
    } else {
        args = {"--link", (dir.path() + "/sensor-tty").toStdString()};
        // Paced, the line runs at 115200 baud, and so does the program's port.
        if (opt_.pace) args.insert(args.end(), {"--pace", "--baud", "4"});
    }
    sim_ = std::make_unique<test::SimProcess>(args);
    if (!sim_->ready()) {
        fail("the simulator did not start");
        endSimulator();
        Shutdown();
        return report_;
    }
    QFile settings(dir.filePath("ComSettings.cfg"));
    if (!settings.open(QIODevice::WriteOnly)) {
        fail("cannot write the connection settings");
        endSimulator();
        Shutdown();
        return report_;
    }
    if (tcp_) {
        settings.write("1\n1\n1\n127.0.0.1\n" + QByteArray::number(sim_->tcpPort()) + "\n");
        comDevice[0] = '\0';
    } else {
        settings.write(opt_.pace ? "0\n1\n4\n\n\n" : "0\n1\n1\n\n\n");
        std::snprintf(comDevice, sizeof comDevice, "%s", qPrintable(dir.path() + "/sensor-tty"));
    }
    settings.close();

    InitAll();  // connects, identifies and reads the parameters
    identity_ = statusText();
    if (comecho != 1 || identity_.empty() || identity_ == kTimeoutText) {
        fail("the program did not connect at start-up");
        endSimulator();
        Shutdown();
        return report_;
    }
    target = uint16_t(RAM);
    CopyVarsToPP();  // what was read at start-up, and what every SEND writes back
    std::memcpy(params_, pp, sizeof params_);
    readRss(report_.rssStartKb, report_.hwmStartKb);
    const long warmUp = opt_.warmUp > 0 ? opt_.warmUp : std::max(200L, opt_.exchanges / 50);
    bool warm = false;

    long done = 0;
    const long sampleStep = opt_.rssEvery > 0 ? opt_.rssEvery : std::max(1L, opt_.exchanges / 10);
    long nextSample = sampleStep;
    const long base = requests();
    std::discrete_distribution<int> opDraw({90, 5, 4, 1});
    while (done < opt_.exchanges && report_.failures < 1000) {
        ++opIndex_;
        const int op = opDraw(rng_);
        const int kind = pickKind(op);
        ++report_.faults[kind];
        if (isSlow(kind)) ++slowUsed_[kind];
        const std::string rule = faultRule(kind, op);

        if (ui::isPanelVisible(interfacepanel)) ShowChildPanelTab(2);
        if (op == OpData) {
            stamp_ = 100 + int(opIndex_ % 900);
            if (!control("temp " + std::to_string(stamp_))) break;
        }
        const long closedBefore = popups_->closed;
        const size_t popupsBefore = popups_->messages.size();
        const long doneBefore = done;
        if (!rule.empty() && !control(rule)) break;
        if (kind == Disconnect && rule.empty()) {
            if (!control("disconnect")) break;
            // Over TCP the program hears of it from its event loop, as when idle.
            if (tcp_ && !waitFor([] { return tcpcon == 0; }))
                fail("the program never heard that the server closed");
        }

        bool dataOk = false;
        switch (op) {
            case OpData:
                dataOk = dataExchange();
                break;
            case OpWrite:
                SendPara();
                break;
            case OpRead:
                GetPara();
                break;
            case OpIdentify:
                CheckComLine();
                break;
        }
        if (kind == Disconnect && tcp_)  // a close during the answer may still be on its way
            waitFor([] { return tcpcon == 0; });
        const int reaction = classify(op, dataOk);
        checkReaction(kind, op, reaction, rule);
        if (opt_.verbose)
            std::fprintf(stderr, "%s op %ld %s %s -> %s\n", report_.link.c_str(), opIndex_,
                         opName(op), rule.empty() ? kindName(kind) : rule.c_str(),
                         reactionName(reaction));

        if (kind == Disconnect) {
            const long closedPopups = popups_->closed - closedBefore;
            if (closedPopups != (tcp_ ? 1 : 0))
                fail("the closed-connection pop-up came " + std::to_string(closedPopups) +
                     " times");
            reconnect();
        } else if (op != OpWrite && popups_->messages.size() != popupsBefore) {
            fail("unexpected pop-up: " + popups_->messages.back());
        }
        if (kind == LateOver) {
            // The late answer reaches the program after its time-out, as it would before the
            // operator's next action; the next exchange must not take it for its own.
            const bool arrived = tcp_ ? waitFor([] { return bytesToRead <= 0; }) : waitFor([] {
                return comlink::serialTransport().bytesWaiting() >= frame::kBytes;
            });
            if (!arrived) fail("the late answer never arrived");
        }
        if (kind != None) {
            // The next operation starts once the simulator has sent all it owes. On the paced
            // line bytes behind an answer trickle in after the answer was taken; the program
            // flushes its input before a request but has no way to tell such bytes, still
            // arriving after the flush, from the next answer.
            if (!sim_->waitForStatus("backlog", 0, int(kEventDeadline * 1000)))
                fail("the simulator's answers never left");
            if (!control("clear")) break;  // a rule that found no answer goes
        }

        done = requests() - base;  // every answer due has been written by now
        if (op == OpWrite && kind != Disconnect) checkWritePopups(done - doneBefore, popupsBefore);
        // A good operation leaves nothing behind on the serial line that could pass for the
        // head of the next answer.
        if (kind == None && !tcp_) {
            const int left = comlink::serialTransport().bytesWaiting();
            if (left != 0)
                fail(std::to_string(left) + " bytes left in the input after a good " + opName(op));
        }
        long rss, hwm;
        if (!warm && done >= warmUp) {
            readRss(report_.rssWarmKb, hwm);
            warm = true;
        }
        if (done >= nextSample) {
            readRss(rss, hwm);
            report_.rssSamples.emplace_back(done, rss);
            if (opt_.progress) {
                std::printf("%s: %ld exchanges, %.0f s, RSS %ld kB, failures %ld\n",
                            report_.link.c_str(), done, double(wall.nsecsElapsed()) / 1e9, rss,
                            report_.failures);
                std::fflush(stdout);
            }
            nextSample += sampleStep;
        }
    }
    report_.exchanges = done;
    report_.operations = opIndex_;
    readRss(report_.rssEndKb, report_.hwmEndKb);
    if (!warm) report_.rssWarmKb = report_.rssStartKb;
    if (opt_.rssGrowthKb >= 0 && report_.rssEndKb - report_.rssWarmKb > opt_.rssGrowthKb)
        fail("the resident set grew by " + std::to_string(report_.rssEndKb - report_.rssWarmKb) +
             " kB after the warm-up");
    if (opt_.requireAll) {
        for (int k = None; k < kKinds; ++k)
            if (report_.faults[k] == 0)
                fail(std::string("fault ") + kindName(k) + " never came up");
    }

    if (tcp_)
        CloseTcpConversation();
    else
        CloseSerialPort();
    comDevice[0] = '\0';
    Shutdown();
    endSimulator();
    popups_.reset();
    report_.wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    return report_;
}

bool toLong(const char* s, long lo, long hi, long& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

const char* kindName(int kind) {
    static const char* names[] = {"none",       "silence", "late<3s", "late>3s",  "35 bytes",
                                  "disconnect", "split",   "corrupt", "37 bytes", "extra bytes"};
    return kind >= 0 && kind < kKinds ? names[kind] : "?";
}

bool isSlow(int kind) { return kind >= Silence && kind <= Disconnect; }

const char* reactionName(int reaction) {
    static const char* names[] = {"ok", "TIMEOUT", "LINK CLOSED", "FRAMES REJECTED", "other"};
    return reaction >= 0 && reaction < kReactions ? names[reaction] : "?";
}

const char* usage() {
    return "usage: velmora_soak [--exchanges N] [--seed S] [--link tcp|pty|both] [--pace]\n"
           "                    [--fault-every N] [--slow-every N] [--slow-max N]\n"
           "                    [--late-under-ms MS] [--late-over-ms MS] [--require-all]\n"
           "                    [--rss-growth-mb MB | --rss-growth-kb KB (-1: unchecked)]\n"
           "                    [--warm-up N] [--rss-every N] [--pixmap-cache-kb KB]\n"
           "                    [--progress] [--verbose]\n"
           "                    [--record-seconds S] [--record-rate HZ] [--record-warm-up S]\n"
           "                    [--record-growth-kb KB (-1: unchecked)]\n";
}

bool parseOptions(int argc, char** argv, Options& opt, std::string& err) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        auto number = [&](long lo, long hi) {
            if (!v || !toLong(v, lo, hi, n)) {
                err = a + " needs a number " + std::to_string(lo) + ".." + std::to_string(hi);
                return false;
            }
            ++i;
            return true;
        };
        if (a == "--exchanges") {
            if (!number(1, 100000000)) return false;
            opt.exchanges = n;
        } else if (a == "--seed") {
            if (!number(0, 0x7FFFFFFFL)) return false;
            opt.seed = uint64_t(n);
        } else if (a == "--link") {
            const std::string l = v ? v : "";
            if (l != "tcp" && l != "pty" && l != "both")
                return err = "--link takes tcp, pty or both", false;
            opt.tcp = l != "pty";
            opt.pty = l != "tcp";
            ++i;
        } else if (a == "--pace") {
            opt.pace = true;
        } else if (a == "--fault-every") {
            if (!number(0, 1000000)) return false;
            opt.faultEvery = int(n);
        } else if (a == "--slow-every") {
            if (!number(0, 1000000)) return false;
            opt.slowEvery = int(n);
        } else if (a == "--slow-max") {
            if (!number(-1, 1000000)) return false;
            opt.slowMax = int(n);
        } else if (a == "--late-under-ms") {
            if (!number(0, 60000)) return false;
            opt.lateUnderMs = int(n);
        } else if (a == "--late-over-ms") {
            if (!number(0, 60000)) return false;
            opt.lateOverMs = int(n);
        } else if (a == "--require-all") {
            opt.requireAll = true;
        } else if (a == "--rss-growth-mb") {
            if (!number(-1, 100000)) return false;
            opt.rssGrowthKb = n < 0 ? -1 : n * 1024;
        } else if (a == "--rss-growth-kb") {
            if (!number(-1, 100000000)) return false;
            opt.rssGrowthKb = n;
        } else if (a == "--rss-every") {
            if (!number(1, 100000000)) return false;
            opt.rssEvery = n;
        } else if (a == "--warm-up") {
            if (!number(1, 100000000)) return false;
            opt.warmUp = n;
        } else if (a == "--pixmap-cache-kb") {
            if (!number(-1, 1000000)) return false;
            opt.pixmapCacheKb = int(n);
        } else if (a == "--record-seconds") {
            if (!number(0, 1000000)) return false;
            opt.recording.seconds = int(n);
        } else if (a == "--record-rate") {
            if (!number(1, 10000)) return false;
            opt.recording.rate = int(n);
        } else if (a == "--record-warm-up") {
            if (!number(0, 1000000)) return false;
            opt.recording.warmUp = int(n);
        } else if (a == "--record-growth-kb") {
            if (!number(-1, 100000000)) return false;
            opt.recording.growthKb = n;
        } else if (a == "--progress") {
            opt.progress = true;
        } else if (a == "--verbose") {
            opt.verbose = true;
        } else {
            err = "unknown option " + a;
            return false;
        }
    }
    return true;
}

LinkReport runLink(bool tcp, const Options& opt) { return LinkSoak(tcp, opt).run(); }

std::string summary(const LinkReport& r) {
    std::ostringstream s;
    char line[200];
    std::snprintf(line, sizeof line,
                  "link %s: %ld exchanges in %ld operations, %.1f s, failures %ld\n",
                  r.link.c_str(), r.exchanges, r.operations, r.wallSeconds, r.failures);
    s << line;
    std::snprintf(line, sizeof line, "  %-12s %8s %8s %8s %12s %16s %6s\n", "fault", "count", "ok",
                  "TIMEOUT", "LINK CLOSED", "FRAMES REJECTED", "other");
    s << line;
    for (int k = 0; k < kKinds; ++k) {
        const auto& x = r.reactions[k];
        std::snprintf(line, sizeof line, "  %-12s %8ld %8ld %8ld %12ld %16ld %6ld\n", kindName(k),
                      r.faults[k], x[Ok], x[Timeout], x[LinkClosed], x[Rejected], x[Other]);
        s << line;
    }
    std::snprintf(line, sizeof line, "  reconnects %ld, failed %ld\n", r.reconnects,
                  r.reconnectFailures);
    s << line;
    std::snprintf(line, sizeof line,
                  "  RSS kB: start %ld (peak %ld), after warm-up %ld, end %ld (peak %ld)\n",
                  r.rssStartKb, r.hwmStartKb, r.rssWarmKb, r.rssEndKb, r.hwmEndKb);
    s << line;
    s << "  RSS kB by exchanges:";
    for (const auto& [n, kb] : r.rssSamples) s << " " << n << ":" << kb;
    s << "\n";
    for (const std::string& f : r.failureLines) s << "  FAIL " << f << "\n";
    return s.str();
}

}  // namespace soak

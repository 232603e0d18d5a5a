// velmora-cli watch --keep-going against the simulator's faults: the frames asked for still
// come, every failure is one line on stderr, a lost link is opened again, and failures in a
// row end the watch with exit 2.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <string>

#include "cli_fixture.h"
#include "cli_run.h"
#include "support/child_qprocess.h"
#include "support/closed_port.h"

using namespace clitest;

namespace {

// What velmora-cli writes to stderr: each text on a line of its own, "%1" the link's name.
std::string stderrOf(const QStringList& texts, const QString& link) {
    QString all;
    for (const QString& t : texts) all += "velmora-cli: " + QString(t).replace("%1", link) + "\n";
    return all.toStdString();
}

const QString kNoAnswer = "no answer to order 5 (data frame) from %1";
const QString kRejected1 = "a rejected answer starting 00 AA 00 FA to order 5 (data frame) from %1";
const QString kRejectedLate =
    "a rejected answer starting 00 AA 00 05 to order 5 (data frame) from %1";
const QString kRejected0 = "a rejected answer starting 00 55 00 05 to order 5 (data frame) from %1";
const QString kClosed =
    "the connection closed instead of an answer to order 5 (data frame) from %1";
const QString kGone = "the device went away instead of an answer to order 5 (data frame) from %1";

enum Out { kStdout, kRecordFile };

struct Glitch {
    const char* name;
    const char* rule;    // the simulator's fault rules, "; " between them
    Link link;           // the pseudo-terminal by its link path, or TCP
    Out out;             // --out FILE, or stdout
    int count;           // --count
    long long requests;  // what the simulator sees meanwhile: the frames and the failed turns
    QStringList err;
};

// The K-th, 2K-th, ... answer of the rule fails: --count frames take that many more turns.
// In "SerialLineHungUp" the simulator makes a new pseudo-terminal behind the same path.
const Glitch kGlitches[] = {
    {"MissingAnswer", "drop 5 every 4", Link::Tcp, kStdout, 5, 6,
     QStringList{kNoAnswer, "watch: 5 frames, 1 failure (1 missing answer)"}},
    {"RejectedWord1IntoARecordFile", "corrupt 5 3 every 2", Link::Tcp, kRecordFile, 4, 7,
     QStringList{kRejected1, kRejected1, kRejected1,
                 "watch: 4 frames, 3 failures (3 rejected answers)"}},
    {"RejectedWord0OverSerial", "corrupt 5 1 every 3", Link::Pty, kStdout, 3, 4,
     QStringList{kRejected0, "watch: 3 frames, 1 failure (1 rejected answer)"}},
    {"ConnectionClosedTwice", "close 5 every 2", Link::Tcp, kStdout, 3, 5,
     QStringList{kClosed, "reconnected to %1", kClosed, "reconnected to %1",
                 "watch: 3 frames, 2 failures (2 closed links)"}},
    // The first answer comes 1.5 s after the time-out, the second's 10 ms behind it: the
    // late one is no answer to the second request.
    {"LateAnswerWithTheNextBehindIt", "delay 5 4500 once; delay 5 10 every 2", Link::Tcp, kStdout,
     3, 5,
     QStringList{kNoAnswer, kRejectedLate,
                 "watch: 3 frames, 2 failures (1 missing answer, 1 rejected answer)"}},
    {"SerialLineHungUp", "close 5 once", Link::Pty, kStdout, 3, 4,
     QStringList{kGone, "reopened %1", "watch: 3 frames, 1 failure (1 closed link)"}},
};

void PrintTo(const Glitch& g, std::ostream* os) { *os << g.name; }

class CliKeepGoing : public Cli, public ::testing::WithParamInterface<Glitch> {};

TEST_P(CliKeepGoing, WatchRidesThroughAndSaysEveryFailure) {
    const Glitch& g = GetParam();
    for (const QString& rule : QString(g.rule).split("; "))
        ASSERT_TRUE(sim->ok(rule.toStdString())) << rule.toStdString();
    const QString rec = path("run.rec");
    QStringList args{"watch", "--keep-going", "--count", QString::number(g.count)};
    if (g.out == kRecordFile) args << "--out" << rec;
    args += g.link == Link::Pty ? ttyLinkArgs() : tcpArgs();
    const long long before = sim->status("requests");

    const CliResult r = runCli(args);

    EXPECT_EQ(r.code, 4);
    const QString link = g.link == Link::Pty
                             ? QString("serial %1 at 19200 baud").arg(path("sensor.tty"))
                             : tcpName();
    EXPECT_EQ(r.err.toStdString(), stderrOf(g.err, link));
    EXPECT_EQ(sim->status("requests") - before, g.requests);
    // The record file's lines end in CR LF, its header in a tab besides.
    QStringList out = lines(g.out == kRecordFile ? QString::fromUtf8(readAll(rec)) : r.out);
    for (QString& l : out) l = l.trimmed();
    if (g.out == kRecordFile) {
        EXPECT_EQ(r.out.toStdString(), "");
    }
    ASSERT_EQ(out.size(), 1 + g.count) << r.out.toStdString();
    EXPECT_EQ(out[0], kHeader);
    for (int i = 1; i <= g.count; ++i) EXPECT_TRUE(isWatchLine(out[i])) << out[i].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, CliKeepGoing, ::testing::ValuesIn(kGlitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cli, WatchKeepGoingGivesUpAfterFailuresInARow) {
    const struct {
        const char* what;
        const char* control;
        QStringList err;
    } cases[] = {
        {"silent sensor", "silent on",
         QStringList{kNoAnswer, kNoAnswer, kNoAnswer,
                     "watch: giving up after 3 failures in a row: 0 frames, 3 failures (3 "
                     "missing answers)"}},
        {"every answer rejected", "corrupt 5 1",
         QStringList{kRejected0, kRejected0, kRejected0,
                     "watch: giving up after 3 failures in a row: 0 frames, 3 failures (3 "
                     "rejected answers)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sim->ok(c.control));
        const CliResult r =
            runCli(QStringList{"watch", "--keep-going", "--max-failures", "3"} + tcpArgs());
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out.toStdString(), std::string(kHeader) + "\n");
        EXPECT_EQ(r.err.toStdString(), stderrOf(c.err, tcpName()));
        ASSERT_TRUE(sim->ok("clear"));
    }
}

// The sensor goes away for good: the closed connection, then openings that fail, with the
// pause between them, until the limit.
TEST_F(Cli, WatchKeepGoingGivesUpWhenTheSensorStaysAway) {
    const QString link = tcpName();
    QProcess p;
    test::tieToTest(p);
    p.start(VELMORA_CLI_EXE,
            QStringList{"watch", "--keep-going", "--max-failures", "3"} + tcpArgs());
    ASSERT_TRUE(p.waitForStarted(10000));
    QByteArray out;
    QDeadlineTimer deadline(20000);
    while (out.count('\n') < 3 && !deadline.hasExpired() && p.state() == QProcess::Running) {
        p.waitForReadyRead(int(deadline.remainingTime()));
        out += p.readAllStandardOutput();
    }
    ASSERT_GE(out.count('\n'), 3);  // the header and two frames at least
    // The simulator goes: its connection closes, and its port, held from now on, refuses.
    const int port = sim->tcpPort();
    ASSERT_EQ(sim->stop(), "");
    const test::ClosedPort closed(port);
    ASSERT_TRUE(closed.ok());

    const QString refused =
        QString("127.0.0.1:%1: connection refused: nothing listens on that port.").arg(port);
    ASSERT_TRUE(p.waitForFinished(30000));
    out += p.readAllStandardOutput();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_EQ(p.readAllStandardError().toStdString(),
              stderrOf({kClosed, "cannot open %1: UnableToEstablishConnection", refused,
                        "cannot open %1: UnableToEstablishConnection", refused,
                        QString("watch: giving up after 3 failures in a row: %2 frames, 3 "
                                "failures (1 closed link, 2 failed reopenings)")
                            .arg(out.count('\n') - 1)},
                       link));
}

}  // namespace

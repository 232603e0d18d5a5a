// velmora-cli against the simulator program: every command over TCP and a pseudo-terminal,
// the exit codes with their one line on stderr, the record file and the frame trace.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <vector>

#include "cli_fixture.h"
#include "cli_run.h"
#include "params/param_file_format.h"
#include "protocol/param_layout.h"
#include "support/child_qprocess.h"
#include "support/closed_port.h"
#include "support/fifo_watch.h"
#include "support/sim_process.h"

using namespace clitest;

namespace {

int holdWord(int row) { return layout::rowWord(row) + layout::kHoldWord; }

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

Words readWords(const QString& path) {
    const QByteArray bytes = readAll(path);
    Words w(velmora::kParaFileWords);
    const auto r = velmora::ParseParaFile(bytes.constData(), size_t(bytes.size()), w.data());
    EXPECT_EQ(r.fault, velmora::ParaFileFault::None) << path.toStdString();
    return w;
}

void writeWords(const QString& path, const Words& w) {
    char bytes[velmora::kParaFileBytes];
    velmora::FormatParaFile(w.data(), bytes);
    writeAll(path, QByteArray(bytes, int(sizeof bytes)));
}

class CliLinks : public Cli, public ::testing::WithParamInterface<Link> {};

TEST_P(CliLinks, IdentifyPrintsTheSensorsText) {
    const CliResult r = runCli(QStringList{"identify"} + linkArgs(GetParam()));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString(kSensorId) + "\n");
    EXPECT_EQ(r.err, "");
}

// get, a changed file sent, verified against both files, and read again: the same bytes.
TEST_P(CliLinks, GetSendVerifyRoundTrip) {
    const QStringList link = linkArgs(GetParam());
    CliResult r = runCli(QStringList{"get", "-o", path("a.ini")} + link);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray original = readAll(path("a.ini"));
    ASSERT_EQ(size_t(original.size()), velmora::kParaFileBytes);  // 247 lines of 10 + CR LF
    EXPECT_EQ(original.count("\r\n"), velmora::kParaFileWords);

    Words w = readWords(path("a.ini"));
    w[0] = 321;                         // LED 1
    w[holdWord(4)] = 9;                 // hold of row 4
    w[layout::kParamWords - 1] = 4242;  // the last word of row 30
    writeWords(path("b.ini"), w);
    r = runCli(QStringList{"send", path("b.ini")} + link);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "247 parameters sent to the sensor's RAM and read back unchanged\n");

    r = runCli(QStringList{"verify", path("b.ini")} + link);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli(QStringList{"verify", path("a.ini")} + link);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lines(r.out).size(), 3) << r.out.toStdString();

    r = runCli(QStringList{"get", "-o", path("c.ini")} + link);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(readAll(path("c.ini")), readAll(path("b.ini")));
}

TEST_P(CliLinks, SendToEepromReachesTheSensorsEeprom) {
    const QStringList link = linkArgs(GetParam());
    ASSERT_EQ(runCli(QStringList{"get", "-o", path("a.ini")} + link).code, 0);
    Words w = readWords(path("a.ini"));
    w[1] = 777;
    w[holdWord(30)] = 3;
    writeWords(path("e.ini"), w);
    const long long before = sim->status("requests");
    const CliResult r = runCli(QStringList{"send", "--to", "eeprom", path("e.ini")} + link);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The window's SEND to EEPROM (2 halves, 31 rows, order 6), then the read-back from the
    // EEPROM (order 8, 2 halves, 31 rows).
    EXPECT_EQ(sim->status("requests") - before, 34 + 34);
    EXPECT_EQ(r.out, "247 parameters sent to the sensor's EEPROM and read back unchanged\n");
    EXPECT_EQ(eepromWords(), w);
    EXPECT_EQ(runCli(QStringList{"verify", "--from", "eeprom", path("e.ini")} + link).code, 0);
}

TEST_P(CliLinks, WatchPrintsOneWellFormedLinePerFrame) {
    const CliResult r = runCli(QStringList{"watch", "--count", "50"} + linkArgs(GetParam()));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList l = r.out.split('\n');
    ASSERT_EQ(l.size(), 52);  // header, 50 lines, nothing after the last line end
    EXPECT_EQ(l[0], kHeader);
    for (int i = 1; i <= 50; ++i) EXPECT_TRUE(isWatchLine(l[i])) << l[i].toStdString();
    EXPECT_EQ(l[51], "");
}

INSTANTIATE_TEST_SUITE_P(Links, CliLinks, ::testing::Values(Link::Tcp, Link::Pty),
                         [](const auto& info) { return info.param == Link::Tcp ? "Tcp" : "Pty"; });

TEST_F(Cli, VerifyNamesAChangedHoldValue) {
    ASSERT_EQ(runCli(QStringList{"get", "-o", path("a.ini")} + tcpArgs()).code, 0);
    Words w = readWords(path("a.ini"));
    const unsigned sensorValue = w[holdWord(12)];
    w[holdWord(12)] = uint16_t(sensorValue + 7);
    writeWords(path("h.ini"), w);
    const CliResult r = runCli(QStringList{"verify", path("h.ini")} + tcpArgs());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, QString("word %1\trow 12 hold (paraHoldBuf[12])\tfile %2\tsensor %3\n")
                         .arg(holdWord(12))
                         .arg(sensorValue + 7)
                         .arg(sensorValue));
    EXPECT_EQ(r.err, QString("velmora-cli: verify: 1 of 247 parameters of the sensor's RAM differ "
                             "from %1\n")
                         .arg(path("h.ini")));
}

// Without --count, watch runs until Ctrl-C, which ends it cleanly after a whole line.
TEST_F(Cli, WatchEndsCleanlyOnCtrlC) {
    QProcess p;
    test::tieToTest(p);
    p.start(VELMORA_CLI_EXE, QStringList{"watch"} + tcpArgs());
    ASSERT_TRUE(p.waitForStarted(10000));
    QByteArray out;
    QDeadlineTimer deadline(20000);
    while (out.count('\n') < 4 && !deadline.hasExpired() && p.state() == QProcess::Running) {
        p.waitForReadyRead(int(deadline.remainingTime()));
        out += p.readAllStandardOutput();
    }
    ASSERT_GE(out.count('\n'), 4);  // the header and three frames at least
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(10000));
    out += p.readAllStandardOutput();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(out.endsWith("\t31\n")) << out.right(80).constData();
    EXPECT_EQ(p.readAllStandardError(), "");
}

TEST_F(Cli, WatchAppendsToARecordFile) {
    const QString rec = path("run.rec");
    ASSERT_EQ(runCli(QStringList{"watch", "--count", "2", "--out", rec} + tcpArgs()).code, 0);
    const CliResult r = runCli(QStringList{"watch", "--count", "3", "--out", rec} + tcpArgs());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "");
    // Each run is a recording of its own, after its own header, as in the window.
    const QList<QByteArray> l = readAll(rec).split('\n');
    ASSERT_EQ(l.size(), 8);  // header, 2 lines, header, 3 lines, each ended by CR LF
    for (int i = 0; i < 7; ++i) {
        if (i == 0 || i == 3) {
            EXPECT_EQ(l[i],
                      "DATE\tTIME\tRED\tGREEN\tBLUE\tX s\tY i\tINT M\tCOLOR\tdelta C\tTEMP\t\r");
            continue;
        }
        EXPECT_TRUE(l[i].endsWith("\t31\r")) << l[i].constData();
        EXPECT_EQ(l[i].count('\t'), 10);
    }
}

// Every failure ends with its code and one line on stderr that names what failed.
TEST_F(Cli, ExitCodesAndTheirLine) {
    ASSERT_EQ(runCli(QStringList{"get", "-o", path("a.ini")} + tcpArgs()).code, 0);
    QByteArray short246 = readAll(path("a.ini"));
    short246.chop(velmora::kParaFileLineBytes);
    writeAll(path("short.ini"), short246);
    const QString missing = path("missing.ini");

    struct Case {
        const char* what;
        QStringList args;
        const char* control;  // given to the simulator first, or nullptr
        int code;
        QString err;
    };
    const Case cases[] = {
        {"silent sensor over the pseudo-terminal", QStringList{"identify"} + ptyArgs(), "silent on",
         2,
         QString("no answer to order 7 (identification) from serial %1 at 19200 baud")
             .arg(QString::fromStdString(sim->ptyPath()))},
        {"bad echo", QStringList{"send", path("a.ini")} + tcpArgs(), "corrupt 1 5 once", 2,
         QString("a bad echo to order 1 (write half 1) from tcp 127.0.0.1:%1").arg(sim->tcpPort())},
        {"missing file", QStringList{"verify", missing} + tcpArgs(), nullptr, 3,
         missing + ": No such file or directory"},
        {"246 numbers", QStringList{"send", path("short.ini")} + tcpArgs(), nullptr, 3,
         path("short.ini") + ": line 247: the file ends after 246 of the 247 numbers"},
        {"no -o", QStringList{"get"} + tcpArgs(), nullptr, 3, "get: give the file with -o FILE"},
        {"bad --tcp", QStringList{"identify", "--tcp", "localhost"}, nullptr, 3,
         "--tcp localhost: give HOST:PORT with a port of 1..65535"},
        {"--baud without --serial", QStringList{"identify", "--baud", "9600"} + tcpArgs(), nullptr,
         3, "--baud goes with --serial"},
        {"unknown option", QStringList{"identify", "--colour"}, nullptr, 3,
         "identify: Unknown option 'colour'."},
        {"unknown command", QStringList{"fetch"}, nullptr, 3,
         "unknown command fetch; velmora-cli --help lists the commands"},
        {"ports with an argument", QStringList{"ports", "extra"}, nullptr, 3,
         "ports: unexpected argument extra"},
        // Without --keep-going, watch ends at the first missing answer.
        {"watch, link closed", QStringList{"watch", "--count", "3"} + tcpArgs(), "close 5 once", 2,
         QString("the connection closed instead of an answer to order 5 (data frame) from tcp "
                 "127.0.0.1:%1")
             .arg(sim->tcpPort())},
        // ... and at the first answer that is no data frame (byte 3, the order's low byte,
        // reads 77 after the header word 0x00AA), as the same answer counts as a failure with
        // --keep-going.
        {"watch, rejected answer", QStringList{"watch", "--count", "3"} + tcpArgs(),
         "corrupt 5 3 77 once", 2,
         QString("a rejected answer starting 00 AA 00 4D to order 5 (data frame) from tcp "
                 "127.0.0.1:%1")
             .arg(sim->tcpPort())},
        {"--max-failures alone", QStringList{"watch", "--max-failures", "3"} + tcpArgs(), nullptr,
         3, "--max-failures goes with --keep-going"},
        {"--max-failures 0",
         QStringList{"watch", "--keep-going", "--max-failures", "0"} + tcpArgs(), nullptr, 3,
         "--max-failures 0: give a number of failures from 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.control != nullptr) {
            ASSERT_TRUE(sim->ok(c.control));
        }
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err.toStdString(), ("velmora-cli: " + c.err + "\n").toStdString());
        ASSERT_TRUE(sim->ok("clear"));
    }
}

// An identification that holds no text (the first byte zero, or all 36) identifies nothing.
TEST_F(Cli, IdentifyWithoutTextFails) {
    QStringList allZero;
    for (int i = 0; i < int(std::strlen(kSensorId)); ++i)
        allZero << QString("corrupt 7 %1 0").arg(i);
    const struct {
        const char* what;
        QStringList rules;
        Link link;
    } cases[] = {
        {"nothing before the first zero byte", {"corrupt 7 0 0"}, Link::Tcp},
        {"36 zero bytes", allZero, Link::Pty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& rule : c.rules) ASSERT_TRUE(sim->ok(rule.toStdString()));
        const CliResult r = runCli(QStringList{"identify"} + linkArgs(c.link));
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out.toStdString(), "");
        const QString link =
            c.link == Link::Tcp
                ? tcpName()
                : QString("serial %1 at 19200 baud").arg(QString::fromStdString(sim->ptyPath()));
        EXPECT_EQ(r.err.toStdString(),
                  ("velmora-cli: an identification without text to order 7 (identification) "
                   "from " +
                   link + "\n")
                      .toStdString());
        ASSERT_TRUE(sim->ok("clear"));
    }
    // A text that starts at once is one, however short.
    ASSERT_TRUE(sim->ok("corrupt 7 1 0"));
    const CliResult r = runCli(QStringList{"identify"} + tcpArgs());
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), "L\n");
}

TEST_F(Cli, NoServerIsNoAnswer) {
    // A port nobody listens on, and nobody else takes while the test runs.
    const test::ClosedPort closed;
    ASSERT_TRUE(closed.ok());
    const int port = closed.port();
    const CliResult r = runCli({"identify", "--tcp", QString("127.0.0.1:%1").arg(port)});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, QString("velmora-cli: cannot open tcp 127.0.0.1:%1: "
                             "UnableToEstablishConnection\n"
                             "velmora-cli: 127.0.0.1:%1: connection refused: nothing listens on "
                             "that port.\n")
                         .arg(port));
}

// Without --tcp or --serial the link is the one saved beside the program.
TEST_F(Cli, SavedSettingsBesideTheProgram) {
    const QString exe = path("velmora-cli");
    ASSERT_TRUE(QFile::copy(VELMORA_CLI_EXE, exe));
    CliResult r = runCli({"identify"}, 30000, exe);
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains(path("ComSettings.cfg"))) << r.err.toStdString();

    writeAll(path("ComSettings.cfg"),
             QString("1\n1\n1\n127.0.0.1\n%1\n").arg(sim->tcpPort()).toUtf8());
    r = runCli({"identify"}, 30000, exe);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString(kSensorId) + "\n");
}

// What cannot be a file of its kind is refused at once, said with the file: a FIFO as the
// parameter file to send (the program used to wait on it for good), and settings beside the
// program that hold binary bytes, which used to be taken for a link all the same. (The
// settings' FIFO and endless cases are the window's, in the same reader: here they would
// fall back, should that come back, to the machine's own serial port 1.)
TEST_F(Cli, FilesThatCannotBeUsedAreRefusedAtOnce) {
    const QString exe = path("velmora-cli");
    ASSERT_TRUE(QFile::copy(VELMORA_CLI_EXE, exe));
    const QString settings = path("ComSettings.cfg");
    const struct {
        const char* what;
        QString file;
        QByteArray bytes;  // a FIFO when empty
        QStringList args;
        QString err;
    } cases[] = {
        {"FIFO to send",
         path("p.ini"),
         {},
         QStringList{"send", path("p.ini")} + tcpArgs(),
         "velmora-cli: " + path("p.ini") + ": no regular file, not a parameter file\n"},
        {"binary server name",
         settings,
         QString("1\n1\n1\n127.0.0.1\x01\n%1\n").arg(sim->tcpPort()).toUtf8(),
         {"identify"},
         "velmora-cli: no link given (--tcp HOST:PORT or --serial DEVICE) and " + settings +
             " holds no server name in line 4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<test::FifoWatch> fifo;
        if (c.bytes.isEmpty()) {
            fifo = std::make_unique<test::FifoWatch>(c.file.toStdString(), 2000);
            ASSERT_TRUE(fifo->made());
        } else {
            writeAll(c.file, c.bytes);
        }
        const CliResult r = runCli(c.args, 30000, exe);
        if (fifo) {
            EXPECT_FALSE(fifo->waitedOn());
        }
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.err.toStdString(), c.err.toStdString());
        ASSERT_TRUE(QFile::remove(c.file));
    }
    EXPECT_EQ(sim->status("requests"), 0);
}

// One get in the trace: the opening, then the 33 requests, each followed by its answer.
TEST_F(Cli, TraceOfOneGetHoldsItsExchangesInOrder) {
    const QString trace = path("get.trace");
    ASSERT_EQ(runCli(QStringList{"get", "-o", path("a.ini"), "--trace", trace} + tcpArgs()).code,
              0);
    const QStringList l = lines(QString::fromUtf8(readAll(trace)));
    ASSERT_EQ(l.size(), 1 + 2 * 33);
    const QString link = QString("tcp 127.0.0.1:%1").arg(sim->tcpPort());
    EXPECT_EQ(l[0].section('\t', 1), "OPEN\t" + link + "\tok");
    double last = 0;
    for (int i = 0; i < 33; ++i) {
        const QStringList tx = l[1 + 2 * i].split('\t');
        const QStringList rx = l[2 + 2 * i].split('\t');
        ASSERT_EQ(tx.size(), 4);
        ASSERT_EQ(rx.size(), 4);
        EXPECT_EQ(tx[1], "TX");
        EXPECT_EQ(rx[1], "RX");
        EXPECT_EQ(tx[2], link);
        EXPECT_GE(tx[0].toDouble(), last);  // milliseconds, never going back
        EXPECT_GE(rx[0].toDouble(), tx[0].toDouble());
        last = rx[0].toDouble();
        // Order 3 for the two halves, then order 4 for rows 0..30; the answer of the same.
        const QString what = i < 2 ? QString("00 03 00 %1").arg(i + 1, 2, 10, QChar('0'))
                                   : QString("00 04 00 %1").arg(i - 2, 2, 16, QChar('0')).toUpper();
        EXPECT_EQ(tx[3].left(17), "00 55 " + what) << i;
        EXPECT_EQ(rx[3].left(17), "00 AA " + what) << i;
        EXPECT_EQ(tx[3].size(), 36 * 3 - 1);
        EXPECT_EQ(rx[3].size(), 36 * 3 - 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The serial device after velmora-cli is done with it: free for the next program, whether
// the command worked or failed. QSerialPort holds the line in exclusive mode while it is
// open; left so, every later opening by an ordinary user fails with "busy" until the
// simulator makes a new pseudo-terminal. Root may open an exclusive line anyway, so the
// flag itself is asked of the line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <csignal>

#include "cli_fixture.h"
#include "cli_run.h"
#include "support/child_qprocess.h"

using namespace clitest;

namespace {

// 1 while the line is in exclusive mode, 0 when it is not, -1 when it cannot be asked.
int exclusiveMode(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    int on = -1;
    if (::ioctl(fd, TIOCGEXCL, &on) != 0) on = -1;
    ::close(fd);
    return on;
}

TEST_F(Cli, SerialLineIsFreeAfterEveryCommand) {
    const struct {
        const char* name;
        QStringList args;
        bool works;
    } cases[] = {
        {"identify", {"identify"}, true},
        {"get into a folder that is not there",
         {"get", "--from", "ram", "-o", path("missing/params.par")},
         false},
    };
    ASSERT_EQ(exclusiveMode(sim->ptyPath()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = runCli(c.args + ptyArgs());
        EXPECT_EQ(r.code == 0, c.works) << r.code << " " << r.err.toStdString();
        EXPECT_EQ(exclusiveMode(sim->ptyPath()), 0);
    }
    // And the next opening finds it free: the command works again.
    const CliResult again = runCli(QStringList{"identify"} + ptyArgs());
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(kSensorId));
}

// Nor is the lock file QSerialPort takes beside the line left behind: one of an ended
// program of another user would keep the line closed to every later opener. The device is
// named by the test's own link, so the lock file's name is the test's alone.
TEST_F(Cli, NoLockFileIsLeftAfterACommand) {
    const QString device = path("sensor.tty");
    const QString name = "LCK.." + QString(device).replace('/', '_');
    for (const char* what : {"identify", "watch"}) {
        SCOPED_TRACE(what);
        QStringList args{what};
        if (QString(what) == "watch")
            args << "--count"
                 << "2";
        const CliResult r = runCli(args + ttyLinkArgs());
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        for (const char* folder : {"/var/lock", "/run/lock"})
            EXPECT_FALSE(QFile::exists(QString(folder) + "/" + name)) << folder;
    }
}

// Ended by a signal while it waits for the sensor, the command still leaves the line free:
// a signal runs no exit handler, so the release must not wait for one.
TEST_F(Cli, SerialLineIsFreeAfterACommandEndedByASignal) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        ASSERT_TRUE(sim->ok("silent on"));
        const long long before = sim->status("requests");
        QProcess p;
        test::tieToTest(p);
        p.start(VELMORA_CLI_EXE, QStringList{"identify"} + ptyArgs());
        ASSERT_TRUE(p.waitForStarted(10000));
        // The request is out, so the line is open; the silent sensor keeps the command waiting.
        ASSERT_TRUE(sim->waitForStatus("requests", before + 1, 10000));
        ASSERT_EQ(p.state(), QProcess::Running);
        ::kill(pid_t(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);  // ended by the signal itself
        EXPECT_FALSE(p.readAllStandardError().contains("Sanitizer"));
        EXPECT_EQ(exclusiveMode(sim->ptyPath()), 0);
        ASSERT_TRUE(sim->ok("silent off"));
    }
}

}  // namespace

// The window's program asked for a frame trace: by VELMORA_TRACE, by --trace FILE or
// --trace=FILE (the option wins over the variable), and a trace that cannot be opened.
// The real program runs as a child process on the offscreen platform against velmora-sim;
// it is ended as a desktop session ends it (SIGTERM) and must exit cleanly, so a sanitized
// build's report in it fails the test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "support/child_qprocess.h"
#include "support/sim_process.h"

namespace {

// Start-up's lines: the opening, automatic sending off, the identification and its answer,
// then the GET's 33 requests and answers.
constexpr int kStartUpLines = 1 + 1 + 2 + 2 * 33;

int lineCount(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

class WindowTrace : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(sim.ready());
        // The program reads its link from the settings beside it.
        exe = dir.filePath("velmora");
        ASSERT_TRUE(QFile::copy(VELMORA_EXE, exe));
        QFile cfg(dir.filePath("ComSettings.cfg"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(QString("1\n1\n1\n127.0.0.1\n%1\n").arg(sim.tcpPort()).toUtf8());
    }
    void TearDown() override { EXPECT_EQ(test::endChild(window, "velmora"), ""); }

    void start(const QStringList& args, const QString& envTrace) {
        ASSERT_TRUE(test::startWindow(window, exe, dir.path(), args, envTrace));
    }

    // Waits until `path` holds at least `n` lines; false when the deadline passes first.
    bool waitForLines(const QString& path, int n, int ms = 60000) {
        QDeadlineTimer deadline(ms);
        while (lineCount(path) < n) {
            if (deadline.hasExpired() || window.state() == QProcess::NotRunning) return false;
            window.waitForReadyRead(50);  // also the wait between two looks at the file
        }
        return true;
    }

    test::SimProcess sim{{"--tcp", "0"}};
    QTemporaryDir dir;
    QString exe;
    QProcess window;
};

TEST_F(WindowTrace, EnvironmentVariable) {
    const QString trace = dir.filePath("env.trace");
    start({}, trace);
    ASSERT_TRUE(waitForLines(trace, kStartUpLines)) << lineCount(trace);
    QFile f(trace);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> l = f.readAll().split('\n');
    EXPECT_EQ(l[0].split('\t').value(1), "OPEN");
    EXPECT_EQ(l[2].split('\t').value(1), "TX");
    EXPECT_EQ(l[3].split('\t').value(1), "RX");
}

TEST_F(WindowTrace, OptionWinsOverTheVariable) {
    const QString env = dir.filePath("env.trace");
    const QString separate = dir.filePath("separate.trace");
    start({"--trace", separate}, env);
    EXPECT_TRUE(waitForLines(separate, kStartUpLines)) << lineCount(separate);
    EXPECT_EQ(test::endChild(window, "velmora"), "");
    EXPECT_FALSE(QFile::exists(env));

    const QString joined = dir.filePath("joined.trace");
    start({"--trace=" + joined}, env);
    EXPECT_TRUE(waitForLines(joined, kStartUpLines)) << lineCount(joined);
    EXPECT_FALSE(QFile::exists(env));
}

// A trace that cannot be opened is said on stderr; the program works on without it.
TEST_F(WindowTrace, UnopenableTraceIsSaidAndTheProgramRuns) {
    const QString bad = dir.filePath("no/such/folder/t.trace");
    start({"--trace", bad}, QString());
    QDeadlineTimer deadline(60000);
    const QByteArray said = "velmora: cannot open the frame trace " + bad.toLocal8Bit() +
                            ": No such file or directory\n";
    QByteArray err;  // Qt's own warnings may come too
    while (!err.contains(said) && !deadline.hasExpired() && window.state() == QProcess::Running) {
        window.waitForReadyRead(100);
        err += window.readAllStandardError();
    }
    EXPECT_TRUE(err.contains(said)) << err.toStdString();
    // Still running: the start-up's 35 requests reach the simulator (each status question
    // waits for the simulator's answer).
    QDeadlineTimer started(60000);
    while (sim.status("requests") < 35 && !started.hasExpired()) {
    }
    EXPECT_GE(sim.status("requests"), 35) << sim.control("status");
    EXPECT_EQ(window.state(), QProcess::Running);
}

// FIFOs in the place of the start-up colours, the recent servers and the main window's place:
// the start goes on to the sensor, names the files that could not be read in a pop-up, and
// the program ends on SIGTERM while that pop-up waits for the operator.
TEST_F(WindowTrace, FifosAmongTheStartupFilesNeitherHoldTheStartNorTheEnd) {
    for (const char* name : {"StartupFile.cfg", "IPComboBox.cfg", "MainWindow.cfg"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0600), 0) << name;
    start({}, QString());
    QDeadlineTimer started(60000);
    while (sim.status("requests") < 35 && !started.hasExpired() &&
           window.state() == QProcess::Running) {
        window.waitForReadyRead(50);
    }
    EXPECT_GE(sim.status("requests"), 35) << sim.control("status");
    EXPECT_EQ(test::endChild(window, "velmora"), "");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

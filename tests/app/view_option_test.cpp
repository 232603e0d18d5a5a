// `velmora --view FILE`: the viewer alone, no main window and no link to a sensor, so a
// second program started to look at a file leaves the running one's sensor alone. The real
// program runs as a child on the offscreen platform, its saved link pointing at velmora-sim,
// which must hear nothing from it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "support/child_qprocess.h"
#include "support/sim_process.h"

namespace {

class ViewOption : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(sim.ready());
        exe = dir.filePath("velmora");
        ASSERT_TRUE(QFile::copy(VELMORA_EXE, exe));
        QFile cfg(dir.filePath("ComSettings.cfg"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(QString("1\n1\n1\n127.0.0.1\n%1\n").arg(sim.tcpPort()).toUtf8());
    }
    void TearDown() override {
        if (window.state() != QProcess::NotRunning) {
            EXPECT_EQ(test::endChild(window, "velmora"), "");
        }
    }

    void start(const QStringList& args) {
        ASSERT_TRUE(test::startWindow(window, exe, dir.path(), args));
    }
    // Whether the child holds `path` open (the viewer keeps its file open to read on).
    bool holds(const QString& path) {
        const QString fds = QString("/proc/%1/fd/").arg(window.processId());
        const QByteArray want = QFile::encodeName(QFileInfo(path).canonicalFilePath());
        for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System)) {
            char target[4096];
            const ssize_t n =
                ::readlink(QFile::encodeName(fds + fd).constData(), target, sizeof target);
            if (n > 0 && QByteArray(target, int(n)) == want) return true;
        }
        return false;
    }

    test::SimProcess sim{{"--tcp", "0"}};
    QTemporaryDir dir;
    QString exe;
    QProcess window;
};

TEST_F(ViewOption, OpensTheViewerAloneWithoutTheSensorOrTheMainWindow) {
    const QString rec = dir.filePath("rec.dat");
    QFile f(rec);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "DATE\tTIME\tRED\tGREEN\tBLUE\tX s\tY i\tINT M\tCOLOR\tdelta C\tTEMP\t\r\n"
        "03-07-2026\t09:05:01\t1200\t800\t400\t2048\t1365\t800\t2\t17\t31\r\n");
    f.close();
    start({"--view", rec});
    QDeadlineTimer deadline(60000);
    while (!holds(rec) && !deadline.hasExpired() && window.state() == QProcess::Running)
        window.waitForReadyRead(20);
    ASSERT_TRUE(holds(rec)) << "the viewer did not open the file";
    EXPECT_EQ(test::endChild(window, "velmora"), "");
    EXPECT_TRUE(QFile::exists(dir.filePath("RecordViewerWindow.cfg"))) << "the viewer was up";
    EXPECT_FALSE(QFile::exists(dir.filePath("MainWindow.cfg"))) << "a main window was up";
    EXPECT_EQ(sim.status("requests"), 0) << "the sensor was spoken to";
}

// A file that cannot be read: said on stderr, naming the file, and the program ends.
TEST_F(ViewOption, AFifoIsRefusedOnStderrAndTheProgramEnds) {
    const QString fifo = dir.filePath("rec.dat");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    start({"--view=" + fifo});
    const bool ended = window.waitForFinished(60000);
    ASSERT_TRUE(ended) << "still running";
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(window.exitCode(), 1);
    const QByteArray err = window.readAllStandardError();
    EXPECT_TRUE(err.contains("velmora: The record file cannot be read: " + QFile::encodeName(fifo) +
                             ": not a regular file\n"))
        << err.toStdString();
    EXPECT_EQ(sim.status("requests"), 0) << "the sensor was spoken to";
}

}  // namespace

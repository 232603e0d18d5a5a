// The window's program ended by a signal while a pop-up is open: SIGTERM (a session's end, a
// service manager), SIGINT and SIGHUP end it as closing its main window does, the pop-up
// answered as its Cancel. The real program runs as a child on the offscreen platform against
// velmora-sim; it must exit by itself, normally and with status 0, well within the deadline
// (a sanitized build's report in it fails the test too).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <ostream>

#include "support/child_qprocess.h"
#include "support/sim_process.h"

namespace {

// Start-up's requests: the automatic sending off, the identification and the GET's 33.
constexpr int kStartUpRequests = 35;

enum class PopUp {
    StartupFileMessage,   // an unusable start-up file is named once start-up is over
    ServerClosedMessage,  // the server hangs up while the window runs
};

struct Case {
    const char* name;
    int signal;
    PopUp popUp;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SignalEnd : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(sim->ready());
        // The program reads its link and its start-up file from beside it.
        exe = dir.filePath("velmora");
        ASSERT_TRUE(QFile::copy(VELMORA_EXE, exe));
        QFile cfg(dir.filePath("ComSettings.cfg"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(QString("1\n1\n1\n127.0.0.1\n%1\n").arg(sim->tcpPort()).toUtf8());
    }
    void TearDown() override {
        // Whatever failed above, the child does not outlive the test.
        if (window.state() != QProcess::NotRunning) {
            window.kill();
            window.waitForFinished(30000);
        }
    }

    void start() { ASSERT_TRUE(test::startWindow(window, exe, dir.path(), {})); }

    std::unique_ptr<test::SimProcess> sim =
        std::make_unique<test::SimProcess>(std::vector<std::string>{"--tcp", "0"});
    QTemporaryDir dir;
    QString exe;
    QProcess window;
};

TEST_P(SignalEnd, EndsTheProgramWithAPopUpOpen) {
    const Case& c = GetParam();
    if (c.popUp == PopUp::StartupFileMessage) {
        QFile bad(dir.filePath("StartupFile.cfg"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(5000, '\xff'));  // no colour number in it
    }
    start();
    // Start-up is done with the sensor: its handlers of the signals are in place, and the
    // message about the start-up file is up (or comes next).
    QDeadlineTimer started(60000);
    while (sim->status("requests") < kStartUpRequests && !started.hasExpired() &&
           window.state() == QProcess::Running)
        window.waitForFinished(50);  // also the wait between two questions
    ASSERT_GE(sim->status("requests"), kStartUpRequests) << sim->control("status");
    ASSERT_EQ(window.state(), QProcess::Running);
    if (c.popUp == PopUp::ServerClosedMessage) {
        ASSERT_EQ(sim->stop(), "");  // the program's message says the server has gone
        sim.reset();
    }

    ::kill(pid_t(window.processId()), c.signal);
    // A second of its own, and a wide margin for a loaded machine: a program that waits for
    // its pop-up to be answered never ends.
    const bool ended = window.waitForFinished(20000);
    if (!ended) {
        window.kill();
        window.waitForFinished(30000);
    }
    ASSERT_TRUE(ended) << "velmora did not end within 20 s of signal " << c.signal
                       << " and was killed";
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().right(4000).toStdString();
}

const Case kCases[] = {
    {"TermAtStartupMessage", SIGTERM, PopUp::StartupFileMessage},
    {"IntAtStartupMessage", SIGINT, PopUp::StartupFileMessage},
    {"HupAtStartupMessage", SIGHUP, PopUp::StartupFileMessage},
    {"TermAtServerClosedMessage", SIGTERM, PopUp::ServerClosedMessage},
    {"IntAtServerClosedMessage", SIGINT, PopUp::ServerClosedMessage},
    {"HupAtServerClosedMessage", SIGHUP, PopUp::ServerClosedMessage},
};

INSTANTIATE_TEST_SUITE_P(Signals, SignalEnd, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

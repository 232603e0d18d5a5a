// A recording killed without warning leaves a file of whole, well-formed lines: each line
// is appended in one piece and the file is closed after it.
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "recorder_fixture.h"
#include "support/child_qprocess.h"
#include "support/deadline.h"
#include "support/sim_process.h"

using namespace velmora;

namespace test {
namespace {

TEST(RecordingKilled, FileHoldsOnlyWholeLines) {
    test::SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("rec.dat");

    QProcess child;
    test::tieToTest(child);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(RECORDING_CHILD, {dir.path(), QString::number(sim.tcpPort())});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForReadyRead(30000)) << "the program did not start recording";
    ASSERT_EQ(child.readLine().trimmed(), "recording");

    // Kill it in the middle of its work, once it has written a good number of lines.
    const long long ticksBefore = sim.ticks();
    const auto end = test::Clock::now() + std::chrono::seconds(30);
    while (sim.ticks() < ticksBefore + 300 && test::Clock::now() < end) {
        // each question waits for the simulator's answer
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const QByteArray bytes = fileBytes(path);
    ASSERT_TRUE(bytes.startsWith(kHeader));
    EXPECT_TRUE(bytes.endsWith("\r\n")) << "a cut-off line at the end";
    const QStringList lines = recordLines(path);
    EXPECT_GE(lines.size(), 200);
    for (int i = 1; i < lines.size(); ++i)
        ASSERT_TRUE(wellFormed(lines[i])) << "line " << i << ": " << lines[i].toStdString();
    // At most the frame under way when it died is missing from the file.
    EXPECT_GE(lines.size() - 1, sim.ticks() - ticksBefore - 1);
}

}  // namespace
}  // namespace test

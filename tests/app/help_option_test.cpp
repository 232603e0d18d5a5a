// The window's program asked for its options, or given one it does not know: it answers on
// the terminal and exits, never opening a window. It runs as a child process with no display
// at all (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), where opening one aborts.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "support/child_qprocess.h"

namespace {

struct Outcome {
    int code = -1;
    QString out, err;
};

class WindowOptions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A copy of its own, so that nothing the program might write lands in the build.
        exe = dir.filePath("velmora");
        ASSERT_TRUE(QFile::copy(VELMORA_EXE, exe));
    }

    Outcome run(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        test::tieToTest(p);
        p.start(exe, args);
        Outcome r;
        if (!p.waitForStarted(10000)) {
            ADD_FAILURE() << "velmora did not start";
            return r;
        }
        if (!p.waitForFinished(30000)) {
            ADD_FAILURE() << test::endChild(p, "velmora");
            return r;
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit)
            << p.readAllStandardError().right(4000).toStdString();
        r.code = p.exitCode();
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    QTemporaryDir dir;
    QString exe;
};

// The usage names every option of the program's own, each with what it takes.
void expectUsage(const QString& text) {
    EXPECT_TRUE(text.startsWith("Usage: velmora ")) << text.toStdString();
    for (const char* option : {"--view FILE", "--trace FILE", "--help"})
        EXPECT_TRUE(text.contains(option)) << option << " in\n" << text.toStdString();
}

TEST_F(WindowOptions, HelpPrintsTheOptionsAndExits) {
    // Qt's own options, with their values, are no wrong command line.
    const QStringList cases[] = {{"--help"},
                                 {"-h"},
                                 {"-platform", "offscreen", "--view", "a.rec", "--help"},
                                 {"--style=fusion", "-reverse", "--trace=t.trace", "-h"}};
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err.toStdString(), "");
        expectUsage(r.out);
    }
    // The manual page lists the same options.
    QFile man(VELMORA_MAN_PAGE);
    ASSERT_TRUE(man.open(QIODevice::ReadOnly));
    const QByteArray page = man.readAll();
    for (const char* option : {"\\-\\-view", "\\-\\-trace", "\\-\\-help"})
        EXPECT_TRUE(page.contains(option)) << option;
}

// A wrong command line is one line saying what is wrong, then the usage, and exit status 3,
// as for velmora-cli.
TEST_F(WindowOptions, WrongCommandLineIsSaidWithTheUsage) {
    const struct {
        QStringList args;
        QString line;
    } cases[] = {
        {{"--colour"}, "velmora: unknown option --colour"},
        {{"-x"}, "velmora: unknown option -x"},
        {{"--view"}, "velmora: --view needs a FILE"},
        {{"--trace=t.trace", "--trace"}, "velmora: --trace needs a FILE"},
        {{"--view", "a.rec", "b.rec"}, "velmora: unexpected argument b.rec"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.out.toStdString(), "");
        EXPECT_EQ(r.err.section('\n', 0, 0).toStdString(), c.line.toStdString());
        expectUsage(r.err.section('\n', 1));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("t.trace")));  // nothing was started
}

}  // namespace

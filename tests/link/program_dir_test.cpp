// The folder of the program's files: the executable's while the user may write there, else
// the user's data folder. Real folders with real modes; when the tests run as root (who may
// write anywhere) the rights are asked as an ordinary user in a child process.
#include "link/program_dir.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace velmora;

namespace {

constexpr uid_t kOrdinaryUser = 65534;  // nobody

bool runAsRoot() { return ::geteuid() == 0; }

// FolderIsWritable(dir) for an ordinary user: the test's own, or nobody in a child process
// when the test runs as root. -1 when the child could not become that user.
int writableForOrdinaryUser(const QString& dir) {
    if (!runAsRoot()) return FolderIsWritable(dir) ? 1 : 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryUser) != 0 ||
            ::setuid(kOrdinaryUser) != 0)
            ::_exit(3);
        ::_exit(FolderIsWritable(dir) ? 1 : 0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) <= 1 ? WEXITSTATUS(status) : -1;
}

void writeFile(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class ProgramDir : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // The ordinary user must reach the folders below to be asked about them.
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    }
    QString path(const QString& name) const { return tmp.filePath(name); }
    QTemporaryDir tmp;
};

TEST_F(ProgramDir, FolderRightsAreTheSystems) {
    struct Case {
        const char* name;
        mode_t mode;
        bool writable;
    };
    // The folders belong to the test's user: for an ordinary user that is its own folder; for
    // root it is a folder like /usr/bin, which belongs to root, as nobody sees it.
    const Case cases[] = {
        {"open-to-all", 0777, true},
        {"owners-only", 0755, !runAsRoot()},
        {"read-only", 0555, false},
        {"no-passing", 0666, false},  // may be written but not entered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = path(c.name);
        ASSERT_TRUE(QDir().mkdir(dir));
        ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), c.mode), 0);
        EXPECT_EQ(writableForOrdinaryUser(dir), c.writable ? 1 : 0);
        ::chmod(QFile::encodeName(dir).constData(), 0755);  // so the temporary folder goes
    }

    writeFile(path("a-file"));
    EXPECT_FALSE(FolderIsWritable(path("a-file")));
    EXPECT_FALSE(FolderIsWritable(path("missing")));
    EXPECT_FALSE(FolderIsWritable(QString()));
}

TEST_F(ProgramDir, WritableProgramFolderStaysAndNothingIsMadeForTheUser) {
    const QString perUser = path("home/.local/share/Velmora");
    EXPECT_EQ(ChooseProgramDirectory(path("bin"), true, perUser), path("bin"));
    EXPECT_FALSE(QFileInfo::exists(path("home")));
}

TEST_F(ProgramDir, ReadOnlyProgramFolderGivesTheUsersFolderMadeOnFirstUse) {
    const QString perUser = path("home/.local/share/Velmora");
    EXPECT_EQ(ChooseProgramDirectory(path("bin"), false, perUser), perUser);
    EXPECT_TRUE(QFileInfo(perUser).isDir());
    writeFile(perUser + "/ComSettings.cfg");
    // The second start finds it as it was left.
    EXPECT_EQ(ChooseProgramDirectory(path("bin"), false, perUser), perUser);
    EXPECT_TRUE(QFileInfo::exists(perUser + "/ComSettings.cfg"));
}

TEST_F(ProgramDir, UsersFolderThatCannotBeMadeLeavesTheProgramFolder) {
    writeFile(path("home"));  // a file where the home folder should be
    EXPECT_EQ(ChooseProgramDirectory(path("bin"), false, path("home/.local/share/Velmora")),
              path("bin"));
    EXPECT_EQ(ChooseProgramDirectory(path("bin"), false, QString()), path("bin"));
}

// The XDG rules: $XDG_DATA_HOME/Velmora, else ~/.local/share/Velmora; and the very folder
// Qt gives the window program (application "Velmora") as its application data folder.
TEST_F(ProgramDir, UsersFolderFollowsTheXdgRulesAndIsTheWindowProgramsDataFolder) {
    const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
    const QString oldName = QCoreApplication::applicationName();

    qputenv("HOME", QFile::encodeName(path("home")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
    EXPECT_EQ(PerUserProgramDirectory(), path("data") + "/Velmora");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PerUserProgramDirectory(), path("home") + "/.local/share/Velmora");
    QCoreApplication::setApplicationName("Velmora");
    EXPECT_EQ(PerUserProgramDirectory(),
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));

    QCoreApplication::setApplicationName(oldName);
    qputenv("HOME", oldHome);
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

}  // namespace

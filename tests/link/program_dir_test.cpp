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

// Whose folder: an installed program keeps its files in the user's folder whoever runs
// it, root included (who may write to /usr/bin); only a program that is not installed keeps
// them beside itself, and only while it may write there.
TEST_F(ProgramDir, InstalledProgramsUseTheUsersFolderAndOnlyOthersTheirOwnWhenWritable) {
    const struct {
        const char* name;
        bool installed, writable;
        const char* folder;  // "bin" or "user"
    } cases[] = {
        {"installed, writable (run as root)", true, true, "user"},
        {"installed, not writable", true, false, "user"},
        {"not installed, writable (build folder, copied program)", false, true, "bin"},
        {"not installed, not writable", false, false, "user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString perUser = home.filePath(".local/share/Velmora");
        const QString want = QString(c.folder) == "bin" ? path("bin") : perUser;
        EXPECT_EQ(ChooseProgramDirectory(path("bin"), c.installed, c.writable, perUser), want);
        // The user's folder is made when it is chosen, and only then.
        EXPECT_EQ(QFileInfo(perUser).isDir(), want == perUser);
    }
}

// Installed means the executable lies inside an installation prefix (/usr, or the prefix the
// program was built for), wherever the link to it was.
TEST_F(ProgramDir, InstalledIsAnExecutableInsideAnInstallationPrefix) {
    ASSERT_TRUE(QDir().mkpath(path("usr/bin")));
    ASSERT_TRUE(QDir().mkpath(path("usr/lib/velmora")));
    ASSERT_TRUE(QDir().mkpath(path("opt/velmora/bin")));
    ASSERT_TRUE(QDir().mkpath(path("usrlocal/bin")));
    ASSERT_TRUE(QDir().mkpath(path("work/build/src")));
    ASSERT_TRUE(QFile::link(path("opt/velmora"), path("prefix-link")));
    const QStringList prefixes = {path("usr"), path("prefix-link")};
    const struct {
        const char* dir;
        bool installed;
    } cases[] = {
        {"usr/bin", true},         {"usr/lib/velmora", true},
        {"opt/velmora/bin", true},  // the prefix was named through a link
        {"usrlocal/bin", false},    // a name that starts like a prefix is not inside it
        {"work/build/src", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInstalledProgram(path(c.dir), prefixes), c.installed) << c.dir;
    // "/" holds every folder: a prefix of "/" would make every program an installed one.
    EXPECT_FALSE(IsInstalledProgram(path("work/build/src"), {"/"}));
    EXPECT_FALSE(IsInstalledProgram(path("usr/bin"), {}));
    // This test's own executable is a built one, not an installed one.
    EXPECT_FALSE(
        IsInstalledProgram(QFileInfo("/proc/self/exe").canonicalPath(), InstallPrefixes()));
    EXPECT_TRUE(InstallPrefixes().contains("/usr"));
}

TEST_F(ProgramDir, UsersFolderThatCannotBeMadeLeavesTheProgramFolder) {
    writeFile(path("home"));  // a file where the home folder should be
    EXPECT_EQ(ChooseProgramDirectory(path("bin"), true, false, path("home/.local/share/Velmora")),
              path("bin"));
    EXPECT_EQ(ChooseProgramDirectory(path("bin"), false, false, QString()), path("bin"));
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

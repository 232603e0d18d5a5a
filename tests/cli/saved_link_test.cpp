// Without --tcp or --serial, velmora-cli uses the connection the window saved: beside the
// program while its folder is writable, in the user's data folder when it is not (an
// installed program). A copy of velmora-cli in a folder of the test's, run as an ordinary
// user: the test's own, or nobody when the tests run as root, who may write anywhere.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>

#include "cli_run.h"
#include "support/sim_process.h"

using namespace clitest;

namespace {

constexpr uid_t kOrdinaryUser = 65534;  // nobody
constexpr const char* kBesideId = "SAVED BESIDE THE PROGRAM";
constexpr const char* kUserFolderId = "SAVED IN THE USER FOLDER";

bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The window's ComSettings.cfg for TCP to 127.0.0.1:port, as it writes it.
void saveTcpSettings(const QString& dir, int port) {
    QFile f(dir + "/ComSettings.cfg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QString("1\n1\n1\n127.0.0.1\n%1\n").arg(port).toUtf8());
    f.close();
    ASSERT_TRUE(setMode(f.fileName(), 0644));
}

class SavedLink : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        for (const char* d : {"bin", "home", "data", "data/Velmora"})
            ASSERT_TRUE(QDir().mkpath(path(d)));
        for (const char* d : {"", "bin", "home", "data", "data/Velmora"})
            ASSERT_TRUE(setMode(path(d), 0777));  // all the ordinary user may touch
        ASSERT_TRUE(QFile::copy(VELMORA_CLI_EXE, path("bin/velmora-cli")));
        ASSERT_TRUE(setMode(path("bin/velmora-cli"), 0755));

        beside = std::make_unique<test::SimProcess>(
            std::vector<std::string>{"--tcp", "0", "--id", kBesideId});
        userFolder = std::make_unique<test::SimProcess>(
            std::vector<std::string>{"--tcp", "0", "--id", kUserFolderId});
        ASSERT_TRUE(beside->ready());
        ASSERT_TRUE(userFolder->ready());
        saveTcpSettings(path("bin"), beside->tcpPort());
        saveTcpSettings(path("data/Velmora"), userFolder->tcpPort());
    }
    void TearDown() override { setMode(path("bin"), 0755); }

    QString path(const QString& name) const { return tmp.filePath(name); }

    // `velmora-cli identify` without a link, as the ordinary user, with the test's home.
    CliResult identify() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path("home"));
        env.insert("XDG_DATA_HOME", path("data"));
        p.setProcessEnvironment(env);
        if (::geteuid() == 0)
            p.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryUser) != 0 ||
                    ::setuid(kOrdinaryUser) != 0)
                    ::_exit(126);
            });
        p.start(path("bin/velmora-cli"), {"identify"});
        CliResult r;
        if (!p.waitForStarted(30000)) return r;
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished(30000);
            return r;
        }
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        if (p.exitStatus() == QProcess::NormalExit) r.code = p.exitCode();
        return r;
    }

    QTemporaryDir tmp;
    std::unique_ptr<test::SimProcess> beside, userFolder;
};

TEST_F(SavedLink, WritableProgramFolderKeepsTheSettingsBesideTheProgram) {
    const CliResult r = identify();
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString(kBesideId) + "\n");
}

TEST_F(SavedLink, ReadOnlyProgramFolderTakesThemFromTheUsersDataFolder) {
    ASSERT_TRUE(setMode(path("bin"), 0555));
    CliResult r = identify();
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString(kUserFolderId) + "\n");

    // Nothing saved there yet: it says where it looked.
    ASSERT_TRUE(QFile::remove(path("data/Velmora/ComSettings.cfg")));
    r = identify();
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains(path("data/Velmora/ComSettings.cfg") + " cannot be read"))
        << r.err.toStdString();
}

// A serial device the window saved by its path (the simulator's pseudo-terminal, which the
// system does not list) is the one velmora-cli opens; the port number before it is not.
TEST_F(SavedLink, ASavedDevicePathIsOpenedInsteadOfThePortNumber) {
    constexpr const char* kPtyId = "SAVED BY ITS DEVICE PATH";
    // Named by a link of this test's own, as a by-id name is: the serial port's lock file is
    // named after it, so no lock another program left for a /dev/pts number can stand in
    // the way.
    const std::string link = path("saved.tty").toStdString();
    test::SimProcess sim({"--pty", "--link", link, "--id", kPtyId});
    ASSERT_TRUE(sim.ready());
    ASSERT_FALSE(sim.ptyPath().empty());
    ASSERT_TRUE(setMode(QString::fromStdString(sim.ptyPath()), 0666));  // for the ordinary user
    QFile f(path("bin/ComSettings.cfg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("0\n200\n1\n\n\n") + link.c_str() + "\n");
    f.close();
    const CliResult r = identify();
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString(kPtyId) + "\n");
}

}  // namespace

// velmora-cli service-password as a separate process: the new password on its standard
// input, the setting file it writes read back as the window reads it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "service/password_store.h"
#include "support/child_qprocess.h"
#include "support/pty_pair.h"

namespace {

struct Ran {
    int code = -1;
    QString err;
};

Ran servicePassword(const QStringList& options, const QByteArray& input) {
    QProcess p;
    test::tieToTest(p);
    p.start(VELMORA_CLI_EXE, QStringList{"service-password"} + options);
    Ran r;
    if (!p.waitForStarted(30000)) return r;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(30000);
        return r;
    }
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    if (p.exitStatus() == QProcess::NormalExit) r.code = p.exitCode();
    return r;
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Written in place of what was there, the owner's alone, and holding the password's key:
// the window takes the password it was given and no other.
TEST(CliServicePassword, WritesTheSettingTheWindowReads) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("ServicePassword.cfg");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("left over\n");
        old.close();
        ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadOther | QFileDevice::ReadGroup));
    }
    for (const char* input : {"numbat\n", "possum\r\n", "wombat"}) {
        SCOPED_TRACE(input);
        const Ran r = servicePassword({"--file", path}, input);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(modeOf(path), 0600u);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QByteArray given = QByteArray(input).left(6);
        EXPECT_FALSE(bytes.contains(given));
        const velmora::PasswordSettingFile s = velmora::ReadPasswordSettingFile(path);
        ASSERT_EQ(s.state, velmora::PasswordSettingFile::Usable) << bytes.toStdString();
        EXPECT_TRUE(velmora::PasswordSettingMatches(s.setting, given.constData()));
        EXPECT_FALSE(velmora::PasswordSettingMatches(s.setting, "quokka"));
    }
}

// Anything but six lower-case letters, a missing or unwritable file: exit status 3 with one
// line saying why, and no file written.
TEST(CliServicePassword, RefusesWithoutWriting) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("ServicePassword.cfg");
    struct Case {
        QStringList options;
        const char* input;
        const char* said;
    };
    const Case cases[] = {
        {{"--file", path}, "kiwi\n", "velmora-cli: service-password: the password is too short"},
        {{"--file", path}, "numbats\n", "velmora-cli: service-password: the password is too long"},
        {{"--file", path},
         "Numbat\n",
         "velmora-cli: service-password: the password holds other characters"},
        {{"--file", path}, "", "velmora-cli: service-password: no password on standard input"},
        {{}, "numbat\n", "velmora-cli: service-password: --file PATH names the file to write"},
        {{"--file", tmp.filePath("no/such/folder/ServicePassword.cfg")},
         "numbat\n",
         "velmora-cli: service-password: cannot write "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const Ran r = servicePassword(c.options, c.input);
        EXPECT_EQ(r.code, 3);
        EXPECT_TRUE(r.err.startsWith(c.said)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
}

// Standard error until it ends with `prompt`, for at most 30 s.
bool waitForPrompt(QProcess& p, QByteArray* err, const char* prompt) {
    const QDeadlineTimer deadline(30000);
    while (!err->endsWith(prompt)) {
        if (deadline.hasExpired() || p.state() == QProcess::NotRunning) return false;
        p.waitForReadyRead(int(deadline.remainingTime()));
        *err += p.readAllStandardError();
    }
    return true;
}

// At a terminal the password is asked for twice, and what is typed is not shown: the
// terminal's echo is off from the prompt on. Two different entries write nothing.
TEST(CliServicePassword, AtATerminalAsksTwiceWithoutEcho) {
    struct Case {
        const char* first;
        const char* again;
        int code;
    };
    for (const Case& c : {Case{"numbat\n", "numbat\n", 0}, Case{"numbat\n", "possum\n", 3}}) {
        SCOPED_TRACE(c.again);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("ServicePassword.cfg");
        test::PtyPair pty;
        ASSERT_TRUE(pty.ok());
        {  // A terminal as a person has it: echo and line editing on.
            const int fd = ::open(pty.device().c_str(), O_RDWR | O_NOCTTY);
            ASSERT_GE(fd, 0);
            termios t{};
            ASSERT_EQ(::tcgetattr(fd, &t), 0);
            t.c_lflag |= ECHO | ICANON;
            ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
            ::close(fd);
        }
        QProcess p;
        test::tieToTest(p);
        p.setStandardInputFile(QString::fromStdString(pty.device()));
        p.setReadChannel(QProcess::StandardError);  // the prompts' channel, for waitForReadyRead
        p.start(VELMORA_CLI_EXE, {"service-password", "--file", path});
        ASSERT_TRUE(p.waitForStarted(30000));
        QByteArray err;
        ASSERT_TRUE(waitForPrompt(p, &err, "New service password: ")) << err.toStdString();
        ASSERT_TRUE(pty.send(c.first, std::strlen(c.first)));
        ASSERT_TRUE(waitForPrompt(p, &err, "Again: ")) << err.toStdString();
        ASSERT_TRUE(pty.send(c.again, std::strlen(c.again)));
        ASSERT_TRUE(p.waitForFinished(30000));
        err += p.readAllStandardError();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.code) << err.toStdString();
        // The lines were read, so an echo of them would be on the master's side by now.
        char echoed[256] = {};
        const size_t n = pty.readInto(echoed, sizeof echoed - 1, 200);
        EXPECT_EQ(std::string(echoed, n).find("numbat"), std::string::npos)
            << std::string(echoed, n);
        if (c.code == 0) {
            const velmora::PasswordSettingFile s = velmora::ReadPasswordSettingFile(path);
            ASSERT_EQ(s.state, velmora::PasswordSettingFile::Usable);
            EXPECT_TRUE(velmora::PasswordSettingMatches(s.setting, "numbat"));
        } else {
            EXPECT_TRUE(err.contains("the two entries differ; nothing was written"))
                << err.toStdString();
            EXPECT_FALSE(QFile::exists(path));
        }
    }
}

}  // namespace

// velmora-cli service-password as a separate process: the new password on its standard
// input, the setting file it writes read back as the window reads it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/password_store.h"
#include "support/child_qprocess.h"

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

}  // namespace

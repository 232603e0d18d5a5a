// "Another program may be using it" only when another opener holds the line in exclusive
// mode: a real pseudo-terminal held so by the test, and a file that is no terminal at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "link/device_access.h"
#include "link/link_open.h"
#include "link/state.h"
#include "support/pty_pair.h"

using namespace velmora;

namespace {

TEST(DeviceInUse, OnlyALineHeldExclusiveByAnotherOpenerIsInUse) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const int other = ::open(pty.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(other, 0);

    OpenFailureFacts f;
    comlink::ExamineDevice(pty.device().c_str(), &f);
    ASSERT_TRUE(f.examined);
    EXPECT_FALSE(f.inUse);

    ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);  // as a program that opened it with QSerialPort
    comlink::ExamineDevice(pty.device().c_str(), &f);
    EXPECT_TRUE(f.inUse);
    // Asking did not take the line from its holder.
    int on = 0;
    ASSERT_EQ(::ioctl(other, TIOCGEXCL, &on), 0);
    EXPECT_EQ(on, 1);

    ASSERT_EQ(::ioctl(other, TIOCNXCL), 0);
    comlink::ExamineDevice(pty.device().c_str(), &f);
    EXPECT_FALSE(f.inUse);
    ::close(other);
}

// A device path that names a plain file opens and then refuses the line settings: the
// reason is the system's, and no other program is blamed.
TEST(DeviceInUse, FileThatIsNoTerminalIsNotInUse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("not-a-tty");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    std::snprintf(comDevice, sizeof comDevice, "%s", QFile::encodeName(path).constData());
    EXPECT_LT(OpenSerialLink(), 0);
    const std::string why = openFailureText;
    EXPECT_NE(why.find(QFile::encodeName(path).toStdString() + ": "), std::string::npos) << why;
    EXPECT_EQ(why.find("Another program"), std::string::npos) << why;
    comDevice[0] = '\0';
}

}  // namespace

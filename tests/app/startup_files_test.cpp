// The files read at start-up when they are no regular files, or hold what no writer of ours
// writes: nothing waits on them, the operator hears which file (and line) could not be used,
// and settings that cannot be used lead to no device.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "app/startup.h"
#include "common/globals.h"
#include "support/app_fixture.h"
#include "support/fifo_watch.h"
#include "support/operator_actions.h"
#include "support/pty_pair.h"
#include "support/scripted_responder.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

// From then on, whoever still holds a FIFO for reading was waiting on it.
constexpr int kWaitedOnMs = 2000;

class StartupFiles : public test::PanelsTest {
protected:
    std::string path(const char* name) const { return file(name).toStdString(); }
};

// A FIFO in the place of each file start-up reads: the start goes on at once. The start-up
// colours and the recent servers are named as a start-up file that cannot be used is; a
// window whose place cannot be read takes its default place, as it does for a damaged one.
TEST_F(StartupFiles, FifosAreNeverWaitedOnAndTheListsAreNamed) {
    writeFile("ComSettings.cfg", test::settingsWithoutSensor());
    const struct {
        const char* name;
        const char* said;  // after "The file \n<path>\n"; nullptr: nothing is said
    } cases[] = {
        {"StartupFile.cfg", "cannot be read: it is no regular file. Nothing was changed."},
        {"IPComboBox.cfg",
         "cannot be read: it is no regular file. The list of recent servers starts empty."},
        {"MainWindow.cfg", nullptr},
        {"ColorNumberWindow.cfg", nullptr},
        {"GroupWindow.cfg", nullptr},
        {"SidesViewWindow.cfg", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedResponder popups;
        {
            test::FifoWatch fifo(path(c.name), kWaitedOnMs);
            ASSERT_TRUE(fifo.made());
            InitAll();
            EXPECT_FALSE(fifo.waitedOn());
        }
        if (c.said == nullptr) {
            EXPECT_TRUE(popups.popups.empty());
        } else {
            EXPECT_EQ(popups.popups.size(), 1u);
            EXPECT_EQ(popups.popups.empty() ? "" : popups.popups[0].text.toStdString(),
                      "The file \n" + path(c.name) + "\n" + c.said);
        }
        ASSERT_TRUE(QFile::remove(file(c.name)));
    }
}

// Settings that are there but cannot be used say which file and line, and no link is tried
// until the operator chooses one: the serial port 1 at 19200 baud they would otherwise fall
// back to may be any device. Port 1 is a pseudo-terminal of ours that hears everything.
TEST_F(StartupFiles, UnusableSettingsAreNamedAndNoLinkIsTried) {
    test::PtyPair line;
    ASSERT_TRUE(line.ok());
    test::setSerialPorts({QString::fromStdString(line.device())});
    enum Kind { Fifo, Folder, Endless, Bytes };
    const struct {
        const char* what;
        Kind kind;
        QByteArray bytes;
        const char* said;  // after "The file \n<path>\n"
    } cases[] = {
        {"FIFO", Fifo, {}, "cannot be read: it is no regular file."},
        {"folder", Folder, {}, "cannot be read: it is a folder."},
        // A sparse file of 16 GB of zero bytes stands for an endless device.
        {"endless", Endless, {}, "cannot be read: it is larger than 65536 bytes."},
        {"binary", Bytes,
         QByteArray("\x7f"
                    "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                    20),
         "holds no transport in line 1."},
        {"control byte in the server name", Bytes, "1\n1\n1\nsens\x1bor\n5021\n",
         "holds no server name in line 4."},
        {"zero byte in the TCP port", Bytes,
         QByteArray("0\n1\n1\n\n50\0"
                    "21\n",
                    12),
         "holds no TCP port in line 5."},
        // Cut to 255 bytes it would name some other device.
        {"device path longer than a path may be", Bytes,
         "0\n1\n1\n\n\n/dev/serial/by-id/" + QByteArray(250, 'p') + "\n",
         "holds no serial device path in line 6."},
    };
    const std::string settings = path("ComSettings.cfg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<test::FifoWatch> fifo;
        if (c.kind == Fifo) {
            fifo = std::make_unique<test::FifoWatch>(settings, kWaitedOnMs);
            ASSERT_TRUE(fifo->made());
        } else if (c.kind == Folder) {
            ASSERT_TRUE(QDir(dir()).mkdir("ComSettings.cfg"));
        } else if (c.kind == Endless) {
            QFile f(file("ComSettings.cfg"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(qint64(1) << 34));
        } else {
            writeFile("ComSettings.cfg", c.bytes);
        }
        test::ScriptedResponder popups;
        InitAll();
        if (fifo) {
            EXPECT_FALSE(fifo->waitedOn());
        }
        fifo.reset();

        unsigned char sent[256];
        EXPECT_EQ(line.readInto(sent, sizeof sent, 0), 0u) << "a request went to port 1";
        EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
        EXPECT_EQ(popups.popups.size(), 1u);
        EXPECT_EQ(popups.popups.empty() ? "" : popups.popups[0].text.toStdString(),
                  "The file \n" + settings + "\n" + c.said +
                      "\nNo connection was tried: choose the link on the interface page and "
                      "press TRY TO CONNECT.");
        if (c.kind == Folder)
            ASSERT_TRUE(QDir(dir()).rmdir("ComSettings.cfg"));
        else
            ASSERT_TRUE(QFile::remove(file("ComSettings.cfg")));
        while (line.readInto(sent, sizeof sent, 0) > 0) {
        }
    }
}

}  // namespace

// The interface page against the simulated sensor: transport switching, ACCEPT and the
// settings file, the sensor ID, the recent-server list, the port selector and the baud-rate
// change over a real pseudo-terminal.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSysInfo>
#include <QTest>

#include "common/navigation.h"
#include "link/serial_ports.h"
#include "link/serial_transport.h"
#include "link/settings.h"
#include "support/denied_device.h"
#include "support/exchange_fixture.h"
#include "support/file_size_limit.h"

using namespace velmora;

namespace test {
namespace {

using Interface = SimTest;

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The operator types a server name and presses Enter.
void commitServer(const char* name) {
    auto* combo = static_cast<QComboBox*>(ui::controlWidget(INTERFACEP_SERVER));
    combo->lineEdit()->setText(QString::fromUtf8(name));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
}

QByteArray record(const QByteArray& name) {
    return name + QByteArray(100 - name.size(), '\0') + "\n";
}

TEST_F(Interface, SwitchingTheTransportShowsItsControlsAndDimsAccept) {
    startOver(Transport::Tcp);
    ASSERT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT));
    pick(INTERFACEP_PROTOCOL, 0);
    EXPECT_EQ(comprotocol, 0);
    EXPECT_TRUE(ui::isVisible(INTERFACEP_COMPORT));
    EXPECT_TRUE(ui::isVisible(INTERFACEP_DEVICE));
    EXPECT_TRUE(ui::isVisible(INTERFACEP_BAUDRATE));
    EXPECT_TRUE(ui::isVisible(INTERFACEP_CHANGEBAUD));
    EXPECT_FALSE(ui::isVisible(INTERFACEP_SERVER));
    EXPECT_FALSE(ui::isVisible(INTERFACEP_PORTNUMBER));
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_CHANGEBAUD));

    pick(INTERFACEP_PROTOCOL, 1);
    EXPECT_EQ(comprotocol, 1);
    EXPECT_FALSE(ui::isVisible(INTERFACEP_COMPORT));
    EXPECT_FALSE(ui::isVisible(INTERFACEP_DEVICE));
    EXPECT_FALSE(ui::isVisible(INTERFACEP_BAUDRATE));
    EXPECT_FALSE(ui::isVisible(INTERFACEP_CHANGEBAUD));
    EXPECT_TRUE(ui::isVisible(INTERFACEP_SERVER));
    EXPECT_TRUE(ui::isVisible(INTERFACEP_PORTNUMBER));
}

// A server typed and left by clicking elsewhere counts as entered, as in every text field:
// ACCEPT waits for a connection to it, and it heads the recent list.
TEST_F(Interface, ServerTypedAndLeftIsCommitted) {
    startOver(Transport::Tcp);
    ASSERT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT));
    auto* combo = static_cast<QComboBox*>(ui::controlWidget(INTERFACEP_SERVER));
    auto* line = combo->lineEdit();
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, "untried-host");
    ui::controlWidget(INTERFACEP_PORTNUMBER)->setFocus();  // the operator clicks elsewhere
    QApplication::processEvents();
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));
    EXPECT_EQ(ui::itemLabel(INTERFACEP_SERVER, 0), "untried-host");
    EXPECT_STREQ(ipBuf, "untried-host");
}

TEST_F(Interface, EditingASettingDimsAcceptUntilTheNextCompleteConnection) {
    startOver(Transport::Tcp);
    struct Edit {
        int control;
        bool alsoChangeBaud;
    };
    const Edit edits[] = {
        {INTERFACEP_BAUDRATE, false}, {INTERFACEP_COMPORT, true}, {INTERFACEP_PORTNUMBER, false}};
    for (const Edit& e : edits) {
        click(INTERFACEP_TRY);
        ASSERT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT)) << e.control;
        ASSERT_FALSE(ui::isDimmed(INTERFACEP_CHANGEBAUD)) << e.control;
        if (e.control == INTERFACEP_PORTNUMBER) {
            auto* line = static_cast<QLineEdit*>(ui::controlWidget(INTERFACEP_PORTNUMBER));
            QTest::keyClick(line, Qt::Key_Return);
        } else {
            pick(e.control, ui::intValue(e.control));
        }
        EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT)) << e.control;
        EXPECT_EQ(ui::isDimmed(INTERFACEP_CHANGEBAUD), e.alsoChangeBaud) << e.control;
    }
}

TEST_F(Interface, AcceptWritesTheFiveLinesAndShowsTheFirstParameterTab) {
    startOver(Transport::Tcp);
    ui::setValue(INTERFACEP_PORTNUMBER, "05021");
    commitServer("sensor-hall-2");
    ui::setValue(INTERFACEP_BAUDRATE, 3);
    ui::setDimmed(INTERFACEP_ACCEPT, false);  // as after a complete connection check
    click(INTERFACEP_ACCEPT);
    EXPECT_EQ(readFile(file("ComSettings.cfg")), QByteArray("1\n1\n3\nsensor-hall-2\n05021\n"));
    EXPECT_TRUE(ui::isPanelVisible(parapanel1));
    EXPECT_FALSE(ui::isPanelVisible(interfacepanel));
}

// The settings and the recent servers replace their files whole; a save that fails is
// said, ACCEPT stays on the page, and no temporary file is left behind. ACCEPT is usable
// after a complete connection check, so the server is set back to the simulated sensor's
// and TRY TO CONNECT passes before each ACCEPT.
TEST_F(Interface, SettingsThatCannotBeSavedAreReported) {
    startOver(Transport::Tcp);
    QDir(dir()).mkdir("settings");
    const QString settings = file("settings/ComSettings.cfg");
    const QString servers = file("settings/IPComboBox.cfg");
    std::snprintf(conSettingsFileName, sizeof conSettingsFileName, "%s", qPrintable(settings));
    std::snprintf(ipComboBoxFileName, sizeof ipComboBoxFileName, "%s", qPrintable(servers));
    auto checkConnection = [] {
        click(MAINP_TAB_INTERFACE);
        commitServer("127.0.0.1");
        click(INTERFACEP_TRY);
        return !ui::isDimmed(INTERFACEP_ACCEPT);
    };
    ASSERT_TRUE(checkConnection());
    click(INTERFACEP_ACCEPT);
    EXPECT_TRUE(readFile(settings).startsWith("1\n1\n1\n127.0.0.1\n"));
    commitServer("hall-3");
    EXPECT_TRUE(readFile(servers).startsWith("hall-3"));
    EXPECT_TRUE(popups->popups.empty());
    ASSERT_TRUE(checkConnection());
    EXPECT_TRUE(popups->popups.empty());

    ASSERT_TRUE(QDir(file("settings")).removeRecursively());
    click(INTERFACEP_ACCEPT);
    const QString said = "The connection settings could not be saved to\n" + settings +
                         "\n(No such file or directory).\nThe file keeps what it held before.";
    EXPECT_EQ(popups->count("ATTENTION!", said.toUtf8().constData()), 1);
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));  // not moved on as if saved
    commitServer("hall-4");
    const QString serversSaid = "The list of recent servers could not be saved to\n" + servers +
                                "\n(No such file or directory).";
    EXPECT_EQ(popups->count("ATTENTION!", serversSaid.toUtf8().constData()), 1);

    QDir(dir()).mkdir("settings");
    ASSERT_TRUE(checkConnection());  // the new server dimmed it until a connection
    click(INTERFACEP_ACCEPT);
    EXPECT_EQ(popups->count("ATTENTION!", said.toUtf8().constData()), 1);  // no second one
    EXPECT_FALSE(ui::isPanelVisible(interfacepanel));
    EXPECT_EQ(QDir(file("settings")).entryList(QDir::Files),
              QStringList({"ComSettings.cfg", "IPComboBox.cfg"}));
}

// Both files are replaced whole or not at all: a write that breaks off part-way leaves the
// old file byte for byte, says why, and leaves no temporary file behind.
TEST_F(Interface, ASaveCutOffPartWayLeavesTheOldFileWhole) {
    const QByteArray oldServers = record("hall-1") + record("hall-2") + record("hall-3");
    writeFile("IPComboBox.cfg", oldServers);  // read at start-up; a new server makes four
    startOver(Transport::Tcp);
    const QByteArray oldSettings = "0\n2\n4\n\n\n";  // 9 bytes; the new file holds more
    writeFile("ComSettings.cfg", oldSettings);
    const QStringList before =
        QDir(dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    click(MAINP_TAB_INTERFACE);
    click(INTERFACEP_TRY);
    ASSERT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT));  // the connection check passed

    {
        FileSizeLimit limit(9);  // the settings break off after 9 of their bytes
        ASSERT_TRUE(limit.ok());
        click(INTERFACEP_ACCEPT);
    }
    EXPECT_EQ(readFile(file("ComSettings.cfg")), oldSettings);
    const QString said = "The connection settings could not be saved to\n" +
                         file("ComSettings.cfg") +
                         "\n(File too large).\nThe file keeps what it held before.";
    EXPECT_EQ(popups->count("ATTENTION!", said.toUtf8().constData()), 1);
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    // Without the limit the same ACCEPT goes through: it was the limit that stopped it.
    click(INTERFACEP_ACCEPT);
    EXPECT_EQ(readFile(file("ComSettings.cfg")),
              "1\n1\n1\n127.0.0.1\n" + QByteArray::number(sim->tcp->port()) + "\n");

    {
        FileSizeLimit limit(150);  // the list breaks off in its second record
        ASSERT_TRUE(limit.ok());
        commitServer("hall-4");
    }
    EXPECT_EQ(readFile(file("IPComboBox.cfg")), oldServers);
    const QString serversSaid = "The list of recent servers could not be saved to\n" +
                                file("IPComboBox.cfg") + "\n(File too large).";
    EXPECT_EQ(popups->count("ATTENTION!", serversSaid.toUtf8().constData()), 1);
    commitServer("hall-5");
    EXPECT_EQ(readFile(file("IPComboBox.cfg")), record("hall-5") + record("hall-4") + oldServers);

    EXPECT_EQ(QDir(dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              before);  // no temporary file left behind
}

// The port field takes digits only, up to 65535: what cannot be a TCP port is refused
// as it is typed.
TEST_F(Interface, PortFieldTakesOnlyAPortNumber) {
    startOver(Transport::Tcp);
    auto* line = static_cast<QLineEdit*>(ui::controlWidget(INTERFACEP_PORTNUMBER));
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"abc", ""},       {"50a21", "5021"},   {"-80", "80"},      {"+80", "80"},
        {" 80 ", "80"},    {"0x1F", "01"},      {"65535", "65535"}, {"65536", "6553"},
        {"70000", "7000"}, {"123456", "12345"}, {"0", "0"},         {"8.0", "80"},
    };
    for (const Case& c : cases) {
        line->setFocus();
        line->clear();
        QTest::keyClicks(line, QString::fromUtf8(c.typed));
        EXPECT_EQ(line->text().toStdString(), c.shown) << c.typed;
    }
}

// TRY takes only a port the field could hold. Text that is no port number, typed before
// or saved in the settings file, is not tried: "Invalid port number", no connection, and
// the operator sees in the field what was refused.
TEST_F(Interface, TryRefusesAPortTextThatIsNoPortNumber) {
    startOver(Transport::Tcp);
    ASSERT_EQ(comecho, 1);
    const QByteArray port = QByteArray::number(sim->tcp->port());
    auto* line = static_cast<QLineEdit*>(ui::controlWidget(INTERFACEP_PORTNUMBER));
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, "abc");  // refused as typed: the field stays empty
    EXPECT_EQ(line->text().toStdString(), "");
    sim->tcp->log.clear();
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), "Invalid port number");
    EXPECT_EQ(dataStatus(), "Invalid port number");
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(tcpcon, 0);  // the connection before is given up, as by any failed attempt
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));

    // The simulator's port with junk after it, saved by hand: its leading digits must not
    // pass for the port. Start-up's first attempt refuses it and leaves it in the field.
    for (const QByteArray& saved : {port + "x", "+" + port, port + " x", QByteArray(" ")}) {
        SCOPED_TRACE(saved.toStdString());
        writeFile("ComSettings.cfg", "1\n1\n1\n127.0.0.1\n" + saved + "\n");
        sim->tcp->log.clear();
        InitAll();
        EXPECT_EQ(status(), "Invalid port number");
        EXPECT_EQ(tcpcon, 0);
        EXPECT_TRUE(sim->tcp->log.requests().empty());
        EXPECT_EQ(ui::text(INTERFACEP_PORTNUMBER).toUtf8(), saved);
    }

    // Blanks around the digits, as a hand-edited file may have them, are no part of the
    // port: start-up connects to it.
    for (const QByteArray& saved : {port + " ", " " + port, "  " + port + "\t"}) {
        SCOPED_TRACE(saved.toStdString());
        writeFile("ComSettings.cfg", "1\n1\n1\n127.0.0.1\n" + saved + "\n");
        InitAll();
        EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
        EXPECT_EQ(comecho, 1);
        EXPECT_EQ(portNum, sim->tcp->port());
    }

    // The operator types the port over it: TRY connects and reads the sensor.
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, QString::fromLatin1(port));
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
    EXPECT_EQ(comecho, 1);
}

// Emptying the port field is an edit like any other: ACCEPT waits for a connection, and
// an ACCEPT that comes anyway saves no empty port.
TEST_F(Interface, EmptiedPortFieldIsNotAccepted) {
    startOver(Transport::Tcp);
    click(MAINP_TAB_INTERFACE);
    click(INTERFACEP_TRY);
    ASSERT_TRUE(ui::isPanelVisible(interfacepanel));
    ASSERT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT));
    const QByteArray saved = readFile(file("ComSettings.cfg"));
    auto* line = static_cast<QLineEdit*>(ui::controlWidget(INTERFACEP_PORTNUMBER));
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    ASSERT_EQ(line->text(), "");
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));
    QTest::keyClick(line, Qt::Key_Return);
    ui::controlWidget(INTERFACEP_TRY)->setFocus();  // and leaves the field
    QApplication::processEvents();
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));

    // Whatever made ACCEPT usable, an empty or impossible port is not saved.
    for (const char* port : {"", "65536"}) {
        SCOPED_TRACE(port);
        ui::setValue(INTERFACEP_PORTNUMBER, port);
        ui::setDimmed(INTERFACEP_ACCEPT, false);
        click(INTERFACEP_ACCEPT);
        EXPECT_EQ(readFile(file("ComSettings.cfg")), saved);
        EXPECT_EQ(status(), "Invalid port number");
        EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
        EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));
    }
}

TEST_F(Interface, SensorIdGoesToTheBigWindowsAndTheRecorderCutAt99) {
    startOver(Transport::Tcp);
    const std::string longId(150, 'x');
    for (const std::string& id : {std::string("LINE 4 / CAP CHECK"), longId}) {
        auto* line = static_cast<QLineEdit*>(ui::controlWidget(INTERFACEP_SENSORID));
        line->setText(QString::fromStdString(id));
        QTest::keyClick(line, Qt::Key_Return);
        const std::string shown = id.substr(0, 99);
        EXPECT_EQ(ui::text(COLBIGP_ID).toStdString(), shown);
        EXPECT_EQ(ui::text(GRPBIGP_ID).toStdString(), shown);
        EXPECT_EQ(ui::text(RECP_ID).toStdString(), shown);
    }
}

TEST_F(Interface, RecentServersMoveToTheTopAndKeepTen) {
    startOver(Transport::Tcp);
    for (int i = 1; i <= 11; ++i)
        commitServer(QByteArray("host-" + QByteArray::number(i)).constData());
    // The eleventh different server dropped the oldest; the file holds 10 records.
    ASSERT_EQ(ui::itemCount(INTERFACEP_SERVER), 10);
    EXPECT_EQ(ui::itemLabel(INTERFACEP_SERVER, 0), "host-11");
    EXPECT_EQ(ui::itemLabel(INTERFACEP_SERVER, 9), "host-2");
    QByteArray expected;
    for (int i = 11; i >= 2; --i) expected += record("host-" + QByteArray::number(i));
    EXPECT_EQ(readFile(file("IPComboBox.cfg")), expected);
    EXPECT_EQ(expected.size(), 1010);

    // Committing the third entry again moves it to the top; the list keeps its length.
    commitServer("host-9");
    ASSERT_EQ(ui::itemCount(INTERFACEP_SERVER), 10);
    const char* order[] = {"host-9", "host-11", "host-10", "host-8"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ui::itemLabel(INTERFACEP_SERVER, i), order[i]);
    EXPECT_EQ(ui::text(INTERFACEP_SERVER), "host-9");
    EXPECT_EQ(std::string(ipBuf), "host-9");
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));
    EXPECT_EQ(readFile(file("IPComboBox.cfg")).left(202), record("host-9") + record("host-11"));

    // A name longer than a record is cut to 100 bytes in the list and the file.
    const QByteArray longName(130, 'n');
    commitServer(longName.constData());
    EXPECT_EQ(readFile(file("IPComboBox.cfg")).left(101), longName.left(100) + "\n");
}

TEST_F(Interface, RecentServerFileOfElevenRecordsIsReadWhole) {
    QByteArray f;
    for (int i = 0; i < 11; ++i) f += record("srv" + QByteArray::number(i));
    ASSERT_EQ(f.size(), 1111);
    writeFile("IPComboBox.cfg", f);
    startOver(Transport::Tcp);
    ASSERT_EQ(ui::itemCount(INTERFACEP_SERVER), 11);
    EXPECT_EQ(ui::itemLabel(INTERFACEP_SERVER, 10), "srv10");
    commitServer("srv10");  // the next commit trims the list to ten
    EXPECT_EQ(ui::itemCount(INTERFACEP_SERVER), 10);
    EXPECT_EQ(ui::itemLabel(INTERFACEP_SERVER, 0), "srv10");
    EXPECT_EQ(readFile(file("IPComboBox.cfg")).size(), 1010);
}

TEST_F(Interface, BadSettingsFilesStartWithTheFallbacks) {
    struct Case {
        const char* what;
        QByteArray content;
        int protocol, port, baud;
        QByteArray server, portText;
    };
    const Case cases[] = {
        {"two lines", "1\n3\n", 1, 3, 1, "", ""},
        {"text for numbers", "tcp\nCOM2\nfast\nhost\n77\n", 0, 1, 0, "host", "77"},
        {"out of range", "7\n999\n9\nh\n1\n", 0, 1, 1, "h", "1"},
        {"overlong lines",
         QByteArray(5000, '1') + "\n2\n2\n" + QByteArray(400, 's') + "\n" + QByteArray(90, '9') +
             "\n",
         0, 2, 2, QByteArray(255, 's'), QByteArray(31, '9')},
        {"empty", "", 0, 1, 1, "", ""},
    };
    startOver(Transport::Tcp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("ComSettings.cfg", c.content);
        ui::setValue(INTERFACEP_SERVER, "");
        ui::setValue(INTERFACEP_PORTNUMBER, "");
        comDevice[0] = '\0';
        GetConnectionSettingsFromFile();
        InitConnectPanel();
        EXPECT_EQ(comprotocol, c.protocol);
        EXPECT_EQ(comport, c.port);
        EXPECT_EQ(baudrate, c.baud);
        EXPECT_EQ(ui::intValue(INTERFACEP_PROTOCOL), c.protocol);
        EXPECT_EQ(ui::intValue(INTERFACEP_COMPORT), c.port);
        EXPECT_EQ(ui::intValue(INTERFACEP_BAUDRATE), c.baud);
        EXPECT_EQ(ui::text(INTERFACEP_SERVER).toUtf8(), c.server);
        EXPECT_EQ(ui::text(INTERFACEP_PORTNUMBER).toUtf8(), c.portText);
    }
    // And the whole start-up runs with the worst of them: RS-232 port 2 on a machine whose
    // only serial port is the simulated sensor's.
    test::setSerialPorts({sim->pty->device()});
    sim->pty->log.clear();
    writeFile("ComSettings.cfg", cases[3].content);
    InitAll();
    EXPECT_EQ(comport, 2);
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    EXPECT_EQ(status(), "Invalid port number");
    EXPECT_TRUE(sim->pty->log.requests().empty());

    // Port 1 is the simulated sensor's, and start-up reaches it by number.
    writeFile("ComSettings.cfg", "0\n1\n1\n\n\n");
    InitAll();
    EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
    EXPECT_EQ(comecho, 1);
}

TEST_F(Interface, PortSelectorListsThePortsInPathOrderAndKeepsAGoneOne) {
    writeFile("ComSettings.cfg", "0\n200\n1\n\n\n");  // port 200: not among the three
    std::snprintf(comDevice, sizeof comDevice, "%s", sim->pty->device());
    test::setSerialPorts({"/dev/ttyUSB0", "/dev/ttyS1", "/dev/ttyACM3"});  // listed, never opened
    InitAll();
    const int n = 3;
    ASSERT_EQ(ui::itemCount(INTERFACEP_COMPORT), n + 1);
    const char* labels[] = {"1  ttyACM3", "2  ttyS1", "3  ttyUSB0", "200  (none)"};
    for (int i = 0; i <= n; ++i) {
        EXPECT_EQ(ui::itemLabel(INTERFACEP_COMPORT, i), labels[i]);
        EXPECT_EQ(ui::itemValue(INTERFACEP_COMPORT, i), i < n ? i + 1 : 200);
    }
    EXPECT_EQ(ui::intValue(INTERFACEP_COMPORT), 200);
    EXPECT_EQ(comport, 200);

    // Opening the list and showing the page both fill it afresh.
    auto staleLabels = [] {
        for (int i = 0; i < ui::itemCount(INTERFACEP_COMPORT); ++i)
            ui::setItemLabel(INTERFACEP_COMPORT, i, "stale");
    };
    auto refreshed = [n] {
        if (ui::itemCount(INTERFACEP_COMPORT) != n + 1) return false;
        for (int i = 0; i <= n; ++i)
            if (ui::itemLabel(INTERFACEP_COMPORT, i) == "stale") return false;
        return ui::intValue(INTERFACEP_COMPORT) == 200;
    };
    auto* combo = static_cast<QComboBox*>(ui::controlWidget(INTERFACEP_COMPORT));
    ShowChildPanelTab(1);
    staleLabels();
    QTest::mousePress(combo, Qt::LeftButton);
    EXPECT_TRUE(refreshed());
    combo->hidePopup();
    QTest::mouseRelease(combo, Qt::LeftButton);

    ShowChildPanelTab(2);
    staleLabels();
    ShowChildPanelTab(1);
    EXPECT_TRUE(refreshed());

    staleLabels();
    QTest::keyClick(combo, Qt::Key_F4);
    EXPECT_TRUE(refreshed());
    combo->hidePopup();
}

// The operator types the path of a device the system does not list (the simulated sensor's
// pseudo-terminal; the machine lists no serial port here), connects, accepts: the path is
// saved after the port number, and the next start uses it. The stable names of a by-id
// folder are offered in the field's list and connect as well.
TEST_F(Interface, ADeviceNamedByItsPathConnectsIsSavedAndIsUsedAtTheNextStart) {
    const QString byId = file("by-id");
    ASSERT_TRUE(QDir().mkpath(byId));
    const QString stable = byId + "/usb-Velmora_Sim_0042-if00-port0";
    ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(sim->pty->device()), stable));
    comlink::SetStableNameFolder(byId);
    struct Restore {
        ~Restore() { comlink::SetStableNameFolder(QString()); }
    } restore;

    writeFile("ComSettings.cfg", "0\n1\n1\n\n\n");
    InitAll();
    EXPECT_EQ(status(), "Invalid port number");  // number 1 has no device
    ASSERT_TRUE(ui::isVisible(INTERFACEP_DEVICEPATH));
    EXPECT_EQ(ui::text(INTERFACEP_DEVICEPATH), "");
    ASSERT_EQ(ui::itemCount(INTERFACEP_DEVICEPATH), 1);
    EXPECT_EQ(ui::itemLabel(INTERFACEP_DEVICEPATH, 0), stable);

    // Typed, with the blanks a paste may bring.
    const std::string pty = sim->pty->device();
    auto* combo = static_cast<QComboBox*>(ui::controlWidget(INTERFACEP_DEVICEPATH));
    combo->lineEdit()->setFocus();
    QTest::keyClicks(combo->lineEdit(), QString::fromStdString(" " + pty + " "));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));
    sim->pty->log.clear();
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
    EXPECT_EQ(comecho, 1);
    ASSERT_GE(sim->pty->log.requests().size(), 2u);
    EXPECT_EQ(sim->pty->log.orders()[1], 7);  // the identification, over the named device
    ASSERT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT));
    click(INTERFACEP_ACCEPT);
    EXPECT_EQ(readFile(file("ComSettings.cfg")), QByteArray("0\n1\n1\n\n\n") + pty.c_str() + "\n");

    // The next start: nothing but the file names the device.
    CloseSerialPort();
    comDevice[0] = '\0';
    sim->pty->log.clear();
    InitAll();
    EXPECT_EQ(ui::text(INTERFACEP_DEVICEPATH).toStdString(), pty);
    EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
    EXPECT_EQ(comecho, 1);
    EXPECT_FALSE(sim->pty->log.requests().empty());

    // The offered stable name, picked from the list.
    ShowChildPanelTab(1);
    pick(INTERFACEP_DEVICEPATH, 0);
    EXPECT_EQ(ui::text(INTERFACEP_DEVICEPATH), stable);
    sim->pty->log.clear();
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
    EXPECT_EQ(comecho, 1);
    EXPECT_FALSE(sim->pty->log.requests().empty());

    // Emptied, the number counts again, and a file of the older form names no device: the
    // settings of that form read as before.
    combo->lineEdit()->clear();
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), "Invalid port number");
    CloseSerialPort();
    comDevice[0] = '\0';
    writeFile("ComSettings.cfg", "0\n1\n3\n\n\n");
    InitAll();
    EXPECT_EQ(ui::text(INTERFACEP_DEVICEPATH), "");
    EXPECT_EQ(baudrate, 3);
    EXPECT_EQ(status(), "Invalid port number");
}

std::string deviceLine() { return ui::text(INTERFACEP_DEVICE).toStdString(); }
std::string causeLine() { return ui::text(INTERFACEP_CAUSE).toStdString(); }

// What the system would say about a USB adapter; the device is the simulated sensor's.
comlink::SerialPortFacts prolific(const char* device) {
    return {device, "USB-Serial Controller D", "Prolific Technology Inc.", "A50285BI"};
}

// The device line says which device the chosen number is and what the system tells about
// it. It is looked up afresh when the page is shown and at TRY TO CONNECT, so an adapter
// plugged in after start-up is found and connected by its number.
TEST_F(Interface, DeviceLineNamesThePortNumbersDeviceAndFindsOnePluggedInLater) {
    writeFile("ComSettings.cfg", "0\n1\n1\n\n\n");
    InitAll();  // the machine has no serial port (PanelsTest): start-up finds none for 1
    EXPECT_EQ(status(), "Invalid port number");
    EXPECT_EQ(deviceLine(), "No device has number 1.\nThe system lists no serial port.");
    EXPECT_FALSE(ui::isVisible(INTERFACEP_CAUSE));  // the device line says it already

    // Plugged in: a new pseudo-terminal with the sensor behind it, and another adapter.
    sim->pty = std::make_unique<SimPtyLink>(sim->sensor, sim->faults);
    ASSERT_TRUE(sim->pty->hasPeer());
    const std::string pty = sim->pty->device();
    test::setSerialPortFacts({
        {"/dev/ttyUSB7", "FT232R USB UART", "FTDI", "A9XK1"},  // listed, never opened
        prolific(pty.c_str()),                                 // /dev/pts/N: number 1
    });
    EXPECT_EQ(deviceLine(), "No device has number 1.\nThe system lists no serial port.");
    click(INTERFACEP_TRY);
    EXPECT_EQ(deviceLine(),
              pty + "\nUSB-Serial Controller D, Prolific Technology Inc.\nserial number A50285BI");
    ASSERT_EQ(ui::itemCount(INTERFACEP_COMPORT), 2);
    EXPECT_EQ(ui::itemLabel(INTERFACEP_COMPORT, 0).toStdString(), "1  " + pty.substr(5));  // pts/N
    EXPECT_EQ(ui::itemLabel(INTERFACEP_COMPORT, 1).toStdString(), "2  ttyUSB7");
    EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
    EXPECT_EQ(comecho, 1);
    ASSERT_GE(sim->pty->log.requests().size(), 2u);
    // Automatic sending off and the identification, over number 1's device.
    EXPECT_EQ(sim->pty->log.orders()[0], 50);
    EXPECT_EQ(sim->pty->log.orders()[1], 7);

    // Another number: its device, without opening it.
    sim->pty->log.clear();
    pick(INTERFACEP_COMPORT, 2);
    EXPECT_EQ(deviceLine(), "/dev/ttyUSB7\nFT232R USB UART, FTDI\nserial number A9XK1");

    // Pulled out again: the page, when shown, says so and keeps the number chosen.
    test::setSerialPortFacts({prolific(pty.c_str())});
    ShowChildPanelTab(2);
    ShowChildPanelTab(1);
    EXPECT_EQ(deviceLine(), "No device has number 2.\nThe system lists 1 serial port.");
    EXPECT_EQ(ui::intValue(INTERFACEP_COMPORT), 2);
    EXPECT_TRUE(sim->pty->log.requests().empty());
}

// With a device named by its path, the device line describes that device (by what the
// system says of the port it leads to), not the port number it replaces. A path too long
// to be one is said to be so, and TRY TO CONNECT opens nothing for it.
TEST_F(Interface, TheDeviceLineFollowsANamedPathAndATooLongOneOpensNothing) {
    const std::string pty = sim->pty->device();
    test::setSerialPortFacts({prolific(pty.c_str())});
    writeFile("ComSettings.cfg", "0\n2\n1\n\n\n");
    InitAll();
    ASSERT_EQ(deviceLine(), "No device has number 2.\nThe system lists 1 serial port.");

    const QString stable = file("usb-Velmora_Sim_0042-if00-port0");
    ASSERT_TRUE(QFile::link(QString::fromStdString(pty), stable));
    auto* combo = static_cast<QComboBox*>(ui::controlWidget(INTERFACEP_DEVICEPATH));
    const auto type = [&](const QString& text) {
        combo->lineEdit()->clear();
        combo->lineEdit()->setFocus();
        QTest::keyClicks(combo->lineEdit(), text);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    };
    type(stable);
    EXPECT_EQ(deviceLine(), stable.toStdString() +
                                "\nnamed above: used instead of port number 2\n" + pty +
                                "\nUSB-Serial Controller D, Prolific Technology Inc.");
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
    EXPECT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT));

    // A link to a device the system does not list says where it leads; a path that leads
    // nowhere says so.
    const QString unlisted = file("unlisted");
    ASSERT_TRUE(QFile::link(QString::fromStdString(pty), unlisted));
    test::setSerialPortFacts({});
    type(unlisted);
    EXPECT_EQ(deviceLine(),
              unlisted.toStdString() + "\nnamed above: used instead of port number 2\n" + pty);
    type(file("gone"));
    EXPECT_EQ(deviceLine(),
              file("gone").toStdString() +
                  "\nnamed above: used instead of port number 2\nNo device is there now.");

    const QString tooLong = "/dev/serial/by-id/" + QString(250, 'p');  // 268 bytes
    type(tooLong);
    EXPECT_EQ(deviceLine(),
              "The path named above is 268 bytes long;\na device path holds at most 255.");
    sim->pty->log.clear();
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), "Device path too long");
    EXPECT_EQ(dataStatus(), "Device path too long");
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));
    EXPECT_TRUE(sim->pty->log.requests().empty());
    EXPECT_EQ(readFile(file("ComSettings.cfg")), QByteArray("0\n2\n1\n\n\n"));
}

// An adapter plugged in that the user may not open: "Cannot open port", and under it the
// device, the system's reason and what to do about it. Given access, TRY connects and the
// explanation goes.
TEST_F(Interface, PortThatMayNotBeOpenedSaysWhyAndWhatToDo) {
    writeFile("ComSettings.cfg", "0\n1\n1\n\n\n");
    InitAll();  // no serial port yet
    ASSERT_EQ(status(), "Invalid port number");
    const std::string pty = sim->pty->device();
    test::setSerialPortFacts({prolific(pty.c_str())});
    {
        test::DeniedDevice denied(pty);
        ASSERT_TRUE(denied.ok()) << denied.error();
        click(INTERFACEP_TRY);
        EXPECT_EQ(status(), "Cannot open port");
        EXPECT_EQ(dataStatus(), "Cannot open port");
        const std::string user = denied.user(), group = denied.group();
        std::string why = pty + ": Permission denied.\n";
        if (denied.asRoot())  // the group may, the user is not in it
            why += "Make user " + user + " a member of group \"" + group + "\" (sudo usermod -aG " +
                   group + " " + user + "), then log in again.";
        else  // the owner has lost every permission
            why += "Its permissions (c--------- " + denied.owner() + " " + group + ") keep user " +
                   user + " out: ask the administrator for access.";
        EXPECT_EQ(causeLine(), why);
        EXPECT_TRUE(ui::isVisible(INTERFACEP_CAUSE));
    }
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
    EXPECT_FALSE(ui::isVisible(INTERFACEP_CAUSE));
}

// A lock file for the line that a running process holds (here this test, as the serial
// port library writes one: process number, program name, host name) keeps the port closed;
// the line under the status names the process and the file. Gone, the port opens.
TEST_F(Interface, PortWhoseLockFileARunningProcessHoldsNamesIt) {
    writeFile("ComSettings.cfg", "0\n1\n1\n\n\n");
    InitAll();
    // The device by a link of the test's own, as a by-id name would be: its lock file's name
    // is the test's alone (one for /dev/pts/N may be left by any process killed before).
    const QString device = file("locked-sensor");
    ASSERT_TRUE(QFile::link(QString::fromStdString(sim->pty->device()), device));
    QString lock;
    for (const char* folder : {"/var/lock", "/run/lock"}) {
        if (QFileInfo(folder).isDir() && QFileInfo(folder).isWritable()) {
            lock = QString(folder) + "/LCK.." + QString(device).replace('/', '_');
            break;
        }
    }
    if (lock.isEmpty()) GTEST_SKIP() << "no lock folder we may write to";
    ASSERT_FALSE(QFile::exists(lock)) << lock.toStdString() << " is another's";
    {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        f.write(QString("%1\n%2\n%3\n")
                    .arg(QCoreApplication::applicationPid())
                    .arg(exe)
                    .arg(QSysInfo::machineHostName())
                    .toUtf8());
    }
    struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove{lock};
    auto* combo = static_cast<QComboBox*>(ui::controlWidget(INTERFACEP_DEVICEPATH));
    combo->lineEdit()->setFocus();
    QTest::keyClicks(combo->lineEdit(), device);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), "Cannot open port");
    EXPECT_EQ(causeLine(), device.toStdString() +
                               ": Permission error while locking the device.\nProcess " +
                               std::to_string(QCoreApplication::applicationPid()) +
                               " holds its lock file " + lock.toStdString() +
                               ": another program is using it; close that program and try again.");
    ASSERT_TRUE(QFile::remove(lock));
    click(INTERFACEP_TRY);
    EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
}

TEST_F(Interface, BaudRateChangeOverThePseudoTerminal) {
    startOver(Transport::Pty);
    ASSERT_EQ(comecho, 1);
    ASSERT_EQ(comlink::serialTransport().baudRate(), 19200);
    std::vector<int32_t> rateAtRequest;
    sim->pty->log.onRequest = [&](const Request&) {
        rateAtRequest.push_back(comlink::serialTransport().baudRate());
    };
    sim->pty->log.clear();
    ui::setValue(INTERFACEP_BAUDRATE, 4);
    click(INTERFACEP_CHANGEBAUD);

    std::vector<int> expected{190, 50, 7};
    const std::vector<int> reads = readOrders();
    expected.insert(expected.end(), reads.begin(), reads.end());
    ASSERT_EQ(sim->pty->log.orders(), expected);
    EXPECT_EQ(wordOf(sim->pty->log.requests()[0], 2), 4);
    EXPECT_EQ(rateAtRequest.front(), 19200);  // asked at the old rate
    EXPECT_EQ(rateAtRequest.back(), 115200);  // the renewed connection runs at the new one
    EXPECT_EQ(sim->pty->lineBaud(), 4);
    EXPECT_EQ(sim->sensor.baudIndex(), 4);
    EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
    ASSERT_EQ(popups->popups.size(), 1u);
    EXPECT_EQ(popups->popups[0].title, "INFO!");
    EXPECT_EQ(popups->popups[0].text, "Success! \n\nConfirme new Baudrate \nwith EEPROM and SEND.");
    EXPECT_FALSE(ui::isDimmed(INTERFACEP_CHANGEBAUD));
}

TEST_F(Interface, UnansweredBaudRateChangeKeepsTheOldRate) {
    startOver(Transport::Pty);
    ASSERT_TRUE(sim->fault("drop 190"));
    sim->pty->log.clear();
    ui::setValue(INTERFACEP_BAUDRATE, 4);
    click(INTERFACEP_CHANGEBAUD);
    EXPECT_EQ(sim->pty->log.orders(), std::vector<int>{190});
    EXPECT_EQ(status(), "TIMEOUT");
    EXPECT_EQ(comlink::serialTransport().baudRate(), 19200);
    EXPECT_TRUE(popups->popups.empty());
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_CHANGEBAUD));
}

}  // namespace
}  // namespace test

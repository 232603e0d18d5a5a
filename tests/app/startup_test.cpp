// Start-up with a fresh program directory, the start-up file, and the end of the program.
#include "app/startup.h"

#include <QFile>
#include <QTimer>
#include <QWidget>

#include "common/globals.h"
#include "link/state.h"
#include "params/refresh.h"
#include "protocol/frame.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/pty_pair.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

using Startup = test::PanelsTest;

QByteArray startupFile(const int32_t colors[45], int texts) {
    QByteArray f;
    for (int i = 0; i < 45; ++i)
        f += QByteArray::number(colors[i]).rightJustified(10, ' ') + "\r\n";
    for (int r = 0; r < texts; ++r) f += "row " + QByteArray::number(r) + " text\r\n";
    return f;
}

TEST_F(Startup, EmptyDirectoryShowsFirstParameterTabAndDataPage) {
    // The machine's first serial port is a pseudo-terminal of ours with nobody answering.
    test::PtyPair line;
    ASSERT_TRUE(line.ok());
    test::setSerialPorts({QString::fromStdString(line.device())});

    // The panels come up on the first parameter tab and the data page ...
    EXPECT_TRUE(ui::isPanelVisible(parapanel1));
    EXPECT_EQ(ui::buttonColor(MAINP_TAB_PARA1), 0xC0C0C0);
    InitAll();
    // ... and without settings the first connection attempt uses the interface page's
    // initial settings, RS-232 port 1 at 19200 baud: it switches automatic sending off,
    // asks for the identification, hears nothing and ends on the interface tab.
    unsigned char sent[72];
    ASSERT_EQ(line.readInto(sent, sizeof sent, 5000), sizeof sent);
    EXPECT_EQ(frame::getWord(sent, 0), 0x55);
    EXPECT_EQ(frame::getWord(sent, 1), 50);
    EXPECT_EQ(frame::getWord(sent + 36, 0), 0x55);
    EXPECT_EQ(frame::getWord(sent + 36, 1), 7);
    EXPECT_EQ(line.lineSpeed(), B19200);
    EXPECT_EQ(ui::text(INTERFACEP_STATUS), "TIMEOUT");
    EXPECT_EQ(ui::text(DATAP_STATUS), "TIMEOUT");
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    EXPECT_TRUE(ui::isPanelVisible(datapanel));
    for (int32_t p : {parapanel1, ttpanel, parapanel2, recpanel, calibpanel1, calibpanel2, tapanel,
                      graphpanel, teachpanel1, teachpanel2})
        EXPECT_FALSE(ui::isPanelVisible(p));
    EXPECT_EQ(ui::buttonColor(MAINP_TAB_INTERFACE), 0xC0C0C0);
    EXPECT_EQ(ui::buttonColor(MAINP_TAB_PARA1), 0xE0E0E0);
    EXPECT_EQ(comprotocol, 0);
    EXPECT_EQ(comport, 1);
    EXPECT_EQ(baudrate, 1);
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(poll, 0);
    EXPECT_FALSE(ui::isDimmed(MAINP_SEND));
    // Start values and paths.
    EXPECT_EQ(anzpara, 247);
    EXPECT_EQ(anzframe, 18);
    EXPECT_EQ(anzVec, 31);
    EXPECT_EQ(velmora::sync, 85);
    EXPECT_EQ(target, RAM);
    EXPECT_EQ(QString(recFileName), file("RecordFile.dat"));
    EXPECT_EQ(QString(conSettingsFileName), file("ComSettings.cfg"));
    EXPECT_EQ(QString(paraFileName), dir());
    EXPECT_EQ(ui::text(RECP_FILE), file("RecordFile.dat"));
    // Built-in colours in the four tables, the hold table one row lower.
    EXPECT_EQ(ui::cellColor(TTP_TABLE, 6, 1), 0xFF0000);
    EXPECT_EQ(ui::cellColor(PARAP2_HOLDTABLE, 2, 2), 0xFF0000);
    EXPECT_EQ(ui::cellColor(TAP_TABLE, 2, 31), 0xFF0000);  // row 30 = colour 30 = 0xFF0000
    EXPECT_EQ(ui::itemCount(INTERFACEP_SERVER), 0);
    // The banner and the logo of edition 5.
    EXPECT_EQ(ui::intValue(MAINP_BANNER), 0x0080FF);
}

// What every control looks like: shown, dimmed, label, colours; and the teach table's row
// labels. Two pictures of the same settings must be the same.
std::vector<QString> pageStates() {
    std::vector<QString> states;
    for (int p = 0; p < ui::panelDefCount(); ++p) {
        const ui::PanelDef* def = ui::panelDefAt(p);
        for (int i = 0; i < def->controlCount; ++i) {
            const int id = def->controls[i].id;
            states.push_back(QString("%1 shown=%2 dimmed=%3 label=%4 lbg=%5 vbg=%6")
                                 .arg(def->controls[i].name)
                                 .arg(ui::isVisible(id))
                                 .arg(ui::isDimmed(id))
                                 .arg(ui::label(id))
                                 .arg(ui::labelBackground(id))
                                 .arg(ui::valueBackground(id)));
        }
    }
    for (int r = 1; r <= 31; ++r)
        states.push_back(
            QString("TTP row %1 colour=%2").arg(r).arg(ui::rowLabelColor(TTP_TABLE, r)));
    return states;
}

// Without a sensor the pages show what the mode routines give for the start values, not
// states of their own.
TEST_F(Startup, StartStatesAgreeWithTheModeRoutines) {
    writeFile("ComSettings.cfg", test::settingsWithoutSensor());
    InitAll();
    const std::vector<QString> atStart = pageStates();
    InitPanelCtrlAttr();
    const std::vector<QString> afterModes = pageStates();
    ASSERT_EQ(atStart.size(), afterModes.size());
    for (size_t i = 0; i < atStart.size(); ++i)
        EXPECT_EQ(atStart[i].toStdString(), afterModes[i].toStdString());
}

TEST_F(Startup, RampsOfTheDiagonal) {
    writeFile("ComSettings.cfg", test::settingsWithoutSensor());
    InitAll();
    EXPECT_EQ(xramp[0], 0);
    EXPECT_EQ(yramp[0], 4095);
    EXPECT_EQ(xramp[4095], 4095);
    EXPECT_EQ(yramp[4095], 0);
}

TEST_F(Startup, StartupFileColoursTheFourTablesAndFillsRowTexts) {
    int32_t colors[45];
    for (int i = 0; i < 45; ++i) colors[i] = 0x010101 * (i + 1);
    writeFile("StartupFile.cfg", startupFile(colors, 31));
    writeFile("ComSettings.cfg", test::settingsWithoutSensor());
    InitAll();
    for (int j = 0; j < 31; ++j) {
        EXPECT_EQ(sicolarr[j], colors[j]);
        EXPECT_EQ(ui::cellColor(TTP_TABLE, 6, j + 1), colors[j]) << j;
        EXPECT_EQ(ui::cellColor(TAP_TABLE, 2, j + 1), colors[j]) << j;
        EXPECT_EQ(ui::cellColor(PARAP2_GROUPTABLE, 2, j + 1), colors[j]) << j;
        EXPECT_EQ(ui::cellColor(PARAP2_HOLDTABLE, 2, j + 2), colors[j]) << j;
        EXPECT_EQ(ui::cellText(TAP_TABLE, 1, j + 1), QString("row %1 text").arg(j));
    }
    EXPECT_EQ(sicolarr[44], colors[44]);
    EXPECT_EQ(ui::cellColor(PARAP2_HOLDTABLE, 2, 1), 0xFFFFFF);  // the failure row stays plain
}

// A start-up file that is there but cannot be used changes nothing, and once start-up is
// over the operator is told which file and which line, as LOAD tells it.
TEST_F(Startup, BadStartupFilesChangeNothingAndAreNamed) {
    int32_t colors[45];
    for (int i = 0; i < 45; ++i) colors[i] = 0x111111;
    QByteArray good = startupFile(colors, 31);
    const struct {
        const char* what;
        QByteArray content;
        int line;
    } bad[] = {
        {"short", good.left(20 * 12), 21},
        {"text in a colour line", QByteArray(good).replace(6 * 12, 10, "    banana"), 7},
        {"binary", QByteArray(5000, '\xff'), 1},
        {"one overlong line", QByteArray(200000, '7'), 1},
    };
    static const int32_t builtin[3] = {0xFF0000, 0x80FF00, 0x0000FF};
    writeFile("ComSettings.cfg", test::settingsWithoutSensor());
    test::ScriptedResponder popups;
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        writeFile("StartupFile.cfg", c.content);
        for (int i = 0; i < 3; ++i) sicolarr[i] = builtin[i];
        popups.popups.clear();
        InitAll();
        EXPECT_EQ(sicolarr[0], 0xFF0000);
        EXPECT_EQ(sicolarr[2], 0x0000FF);
        EXPECT_EQ(ui::cellColor(TTP_TABLE, 6, 2), 0x80FF00);
        EXPECT_EQ(ui::cellText(TAP_TABLE, 1, 1), "");
        ASSERT_EQ(popups.popups.size(), 1u);
        EXPECT_EQ(popups.popups[0].kind, "message");
        EXPECT_EQ(popups.popups[0].title, "ATTENTION!");
        EXPECT_EQ(popups.popups[0].text.toStdString(),
                  "The file \n" + file("StartupFile.cfg").toStdString() +
                      "\nholds no colour number in line " + std::to_string(c.line) +
                      ". Nothing was changed.");
    }
    // Without a start-up file (the first start) nothing is said.
    QFile::remove(file("StartupFile.cfg"));
    popups.popups.clear();
    InitAll();
    EXPECT_TRUE(popups.popups.empty());
}

TEST_F(Startup, RecentServersFromFile) {
    QByteArray f;
    for (const char* name : {"192.168.7.20", "", "sensor-hall-2"}) {
        QByteArray rec(name);
        rec.append(QByteArray(100 - rec.size(), '\0'));
        f += rec + "\n";
    }
    writeFile("IPComboBox.cfg", f);
    writeFile("ComSettings.cfg", test::settingsWithoutSensor());
    InitAll();
    ASSERT_EQ(ui::itemCount(INTERFACEP_SERVER), 2);  // the empty record is skipped
    EXPECT_EQ(ui::itemLabel(INTERFACEP_SERVER, 0), "192.168.7.20");
    EXPECT_EQ(ui::itemLabel(INTERFACEP_SERVER, 1), "sensor-hall-2");
}

TEST(Program, ClosingTheMainWindowEndsWithZero) {
    QTemporaryDir tmp;
    QFile settings(tmp.filePath("ComSettings.cfg"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(test::settingsWithoutSensor());
    settings.close();
    SetProgramDirectory(tmp.path().toLocal8Bit().constData());
    test::setSerialPorts({});
    StartAcquisitionLoop();  // as if an acquisition loop were running
    QTimer::singleShot(0, [] { ui::panelWidget(mainpanel)->close(); });
    EXPECT_EQ(RunVelmora(), 0);
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(mainpanel, 0);  // discarded
}

}  // namespace

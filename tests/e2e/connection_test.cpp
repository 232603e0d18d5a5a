// Connection settings: on a fresh program folder the operator types the simulator's server
// and port on the INTERFACE page, tries to connect and accepts; the program ends. Started
// again, as the real program in a process of its own, it connects from the saved file and
// identifies, as the simulator's request log shows.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "app/startup.h"
#include "common/globals.h"
#include "e2e_fixture.h"
#include "link/connect.h"
#include "link/state.h"
#include "support/child_qprocess.h"
#include "support/deadline.h"

using namespace velmora;

namespace e2e {
namespace {

constexpr const char* kId = "LINE 7 SETTINGS SIM";

// Types `text` into a line edit and confirms it with Enter, as the operator does.
void typeLine(QLineEdit* line, const QString& text) {
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

// The orders of a start-up that connects: automatic sending off, identification, then the
// parameter read (two halves, 31 rows).
std::vector<int> startupOrders() {
    std::vector<int> v{50, 7, 3, 3};
    v.insert(v.end(), 31, 4);
    return v;
}

using ConnectionSettings = SimFlow;

TEST_F(ConnectionSettings, AcceptedSettingsTakeTheNextStartToTheSensor) {
    startSim({"--id", kId});
    // No settings yet: the first attempt, on serial port 1, finds no such port.
    InitAll();
    ASSERT_EQ(comecho, 0);

    test::click(MAINP_TAB_INTERFACE);
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));
    test::chooseValue(INTERFACEP_PROTOCOL, 1);  // TCP/IP
    auto* server = test::widgetAs<QComboBox>(INTERFACEP_SERVER, "combo box");
    ASSERT_NE(server, nullptr);
    typeLine(server->lineEdit(), "127.0.0.1");
    typeLine(test::widgetAs<QLineEdit>(INTERFACEP_PORTNUMBER, "text field"),
             QString::number(sim->tcpPort()));
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));  // nothing tried with these yet

    test::click(INTERFACEP_TRY);
    EXPECT_EQ(ui::text(INTERFACEP_STATUS).toStdString(), kId);
    ASSERT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT));  // usable by the connection, not by hand
    test::click(INTERFACEP_ACCEPT);
    EXPECT_TRUE(ui::isPanelVisible(parapanel1));

    // The program ends; the simulator keeps serving.
    CloseTcpConversation();
    const size_t before = exchangeCount();

    // Started again: the real program beside the saved file, with nothing else to go by.
    const QString exe = file("velmora");
    ASSERT_TRUE(QFile::copy(VELMORA_EXE, exe));
    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("VELMORA_TRACE");
    window.setProcessEnvironment(env);
    window.setWorkingDirectory(dir());
    test::tieToTest(window);
    window.start(exe, {});
    ASSERT_TRUE(window.waitForStarted(10000));
    const std::vector<int> expected = startupOrders();
    const auto end = test::Clock::now() + std::chrono::seconds(60);
    while (exchangeCount() < before + expected.size() && test::Clock::now() < end &&
           window.state() == QProcess::Running)
        window.waitForFinished(20);  // the pause between two looks at the log

    const std::vector<SimExchange> log = exchanges();
    std::vector<int> orders;
    for (size_t i = before; i < log.size() && orders.size() < expected.size(); ++i)
        orders.push_back(log[i].order());
    EXPECT_EQ(orders, expected);
    // The identification was answered with the simulator's text.
    std::string id;
    if (log.size() > before + 1)
        for (long w : log[before + 1].answer)
            for (long c : {w >> 8, w & 0xFF})
                if (c != 0) id += char(c);
    EXPECT_EQ(id, kId);
    EXPECT_EQ(window.state(), QProcess::Running) << window.readAllStandardError().toStdString();

    EXPECT_EQ(test::endChild(window, "velmora"), "");
}

}  // namespace
}  // namespace e2e

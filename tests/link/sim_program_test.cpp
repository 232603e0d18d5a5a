// Start-up against the simulator program itself, a separate process, over loopback TCP and
// over its pseudo-terminal.
#include "support/exchange_fixture.h"
#include "support/sim_process.h"

using namespace velmora;

namespace test {
namespace {

using SimProgramStartup = test::PanelsTest;

// Each round starts a fresh simulator, writes a settings file that selects the link, and lets
// InitAll do the rest: connect, identify the sensor and fill the panels. The same values must
// appear over either link.
TEST_F(SimProgramStartup, SavedSettingsConnectIdentifyAndReadOverBothLinks) {
    test::ScriptedResponder popups;
    for (Transport t : {Transport::Tcp, Transport::Pty}) {
        SCOPED_TRACE(transportName(t));
        test::SimProcess sim(
            {"--tcp", "0", "--pty", "--id", "LINE 7 PROGRAM SIM", "-c", "temp 40"});
        ASSERT_TRUE(sim.ready());
        comDevice[0] = '\0';
        if (t == Transport::Tcp) {
            writeFile("ComSettings.cfg", QByteArray("1\n1\n1\nlocalhost\n") +
                                             QByteArray::number(sim.tcpPort()) + "\n");
        } else {
            // The first line selects serial; the server and port lines stay empty. The terminal's
            // path is handed over in comDevice instead.
            writeFile("ComSettings.cfg", "0\n1\n1\n\n\n");
            std::snprintf(comDevice, sizeof comDevice, "%s", sim.ptyPath().c_str());
        }
        // Cleared in each round, so the 6 and 100 checked below cannot be left over from the round
        // before.
        ui::setValue(PARAP1_MAXCOLNO, 0);
        ui::setValue(PARAP1_INTLIM, 0);
        InitAll();
        EXPECT_EQ(ui::text(INTERFACEP_STATUS), "LINE 7 PROGRAM SIM");
        EXPECT_EQ(ui::text(DATAP_STATUS), "LINE 7 PROGRAM SIM");
        EXPECT_EQ(comecho, 1);
        // The factory parameters of the simulator reached the panels.
        EXPECT_EQ(ui::intValue(PARAP1_MAXCOLNO), 6);
        EXPECT_EQ(ui::intValue(PARAP1_INTLIM), 100);
        EXPECT_EQ(ui::intValue(PARAP1_POWER1), 500);
        EXPECT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT));
        EXPECT_FALSE(ui::isDimmed(MAINP_SEND));
        // Both links are closed whichever was used, so the next round starts with none open.
        CloseSerialPort();
        CloseTcpConversation();
    }
    comDevice[0] = '\0';
    EXPECT_TRUE(popups.popups.empty());
}

}  // namespace
}  // namespace test

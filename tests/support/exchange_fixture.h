// A fixture for the program's exchanges with the simulated sensor: the real panels, a
// simulated sensor in this process reachable over loopback TCP and over a pseudo-terminal,
// saved settings that point at it, and start-up (InitAll) with its first connection.
#pragma once

#include <QFile>
#include <cstring>
#include <memory>
#include <string>

#include "app/startup.h"
#include "common/globals.h"
#include "link/connect.h"
#include "link/state.h"
#include "params/variables.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/scripted_responder.h"
#include "support/sim_sensor.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace test {

enum class Transport { Tcp, Pty };

inline const char* transportName(Transport t) { return t == Transport::Tcp ? "Tcp" : "Pty"; }

// What the operator does with the real widgets: click() (operator_actions.h), a real click
// that does nothing while the control is dimmed, and a pick from a ring by value. Both fail
// the test when the control is of another kind or the value is not in the ring.
inline void pick(int ring, int value) { chooseValue(ring, value); }

class SimTest : public PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        popups = std::make_unique<ScriptedResponder>();
        sim = std::make_unique<SimSensor>();
        namespace v = velmora;
        std::memset(v::szWriteBuf, 0, sizeof v::szWriteBuf);
        std::memset(v::szReadBuf, 0, sizeof v::szReadBuf);
        std::memset(v::comDevice, 0, sizeof v::comDevice);
        v::poll = 0, v::comecho = 0, v::bytesToRead = 0, v::dataSize = 0, v::ret = 0;
        v::ResetParameterVariables();
    }
    void TearDown() override {
        velmora::CloseSerialPort();
        velmora::CloseTcpConversation();
        velmora::comDevice[0] = '\0';
        sim.reset();
        popups.reset();
        PanelsTest::TearDown();
    }

    // Saves settings that lead to the simulated sensor over `t` and starts the program.
    void startOver(Transport t) {
        transport = t;
        if (t == Transport::Tcp) {
            writeFile("ComSettings.cfg", QByteArray("1\n1\n1\n127.0.0.1\n") +
                                             QByteArray::number(sim->tcp->port()) + "\n");
        } else {
            // The pseudo-terminal is no port the system lists; it is reached by its path.
            writeFile("ComSettings.cfg", "0\n1\n1\n\n\n");
            std::snprintf(velmora::comDevice, sizeof velmora::comDevice, "%s", sim->pty->device());
        }
        velmora::InitAll();
    }
    RequestLog& log() { return transport == Transport::Tcp ? sim->tcp->log : sim->pty->log; }
    static std::string status() { return ui::text(INTERFACEP_STATUS).toStdString(); }
    static std::string dataStatus() { return ui::text(DATAP_STATUS).toStdString(); }

    std::unique_ptr<ScriptedResponder> popups;
    std::unique_ptr<SimSensor> sim;
    Transport transport = Transport::Tcp;
};

// The same behaviour over both transports.
class BothLinks : public SimTest, public ::testing::WithParamInterface<Transport> {
protected:
    void SetUp() override {
        SimTest::SetUp();
        startOver(GetParam());
    }
};

inline std::string linkName(const ::testing::TestParamInfo<Transport>& info) {
    return transportName(info.param);
}

// Orders of a whole parameter read: two halves, then the 31 rows.
inline std::vector<int> readOrders() {
    std::vector<int> v{3, 3};
    v.insert(v.end(), 31, 4);
    return v;
}

}  // namespace test

// A fixture for tests of the link's routines: the real panels, link globals reset, and
// the transports closed again afterwards.
#pragma once

#include <cstring>

#include "link/connect.h"
#include "link/state.h"
#include "support/app_fixture.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace test {

// The link keeps its state in globals that outlast a single test, so each test starts from cleared
// buffers, counters and status lines. Both transports are closed afterwards, whichever one the
// test opened.
class LinkTest : public PanelsTest {
protected:
    void SetUp() override {
        // The base class goes first because the last two calls here write to panel controls.
        PanelsTest::SetUp();
        namespace v = velmora;
        std::memset(v::szWriteBuf, 0, sizeof v::szWriteBuf);
        std::memset(v::szReadBuf, 0, sizeof v::szReadBuf);
        std::memset(v::comDevice, 0, sizeof v::comDevice);
        std::memset(v::szStatus, 0, sizeof v::szStatus);
        v::comprotocol = 0, v::comport = 1, v::baudrate = 1;
        v::poll = 0, v::comecho = 0, v::bytesToRead = 0, v::dataSize = 0, v::ret = 0;
        v::tcpcon = 0, v::g_hconversation = 0;
        ui::setValue(DATAP_STATUS, "");
        ui::setValue(INTERFACEP_STATUS, "");
    }
    void TearDown() override {
        velmora::CloseSerialPort();
        velmora::CloseTcpConversation();
        velmora::comDevice[0] = '\0';
        PanelsTest::TearDown();
    }
    // The link's status appears on two pages, and both must show the same text; a mismatch on one
    // still lets the other be checked.
    static void expectStatus(const char* text) {
        EXPECT_EQ(ui::text(DATAP_STATUS).toStdString(), text);
        EXPECT_EQ(ui::text(INTERFACEP_STATUS).toStdString(), text);
    }
};

}  // namespace test

// A fixture for tests of the link's routines: the real panels, link globals reset, and
// the transports closed again afterwards.
#pragma once

#include <cstring>

#include "link/connect.h"
#include "link/state.h"
#include "support/app_fixture.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace test {

class LinkTest : public PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        std::memset(szWriteBuf, 0, sizeof szWriteBuf);
        std::memset(szReadBuf, 0, sizeof szReadBuf);
        std::memset(comDevice, 0, sizeof comDevice);
        std::memset(szStatus, 0, sizeof szStatus);
        comprotocol = 0, comport = 1, baudrate = 1;
        poll = 0, comecho = 0, bytesToRead = 0, dataSize = 0, ret = 0;
        tcpcon = 0, g_hconversation = 0;
        ui::setValue(DATAP_STATUS, "");
        ui::setValue(INTERFACEP_STATUS, "");
    }
    void TearDown() override {
        CloseSerialPort();
        CloseTcpConversation();
        comDevice[0] = '\0';
        PanelsTest::TearDown();
    }
    static void expectStatus(const char* text) {
        EXPECT_EQ(ui::text(DATAP_STATUS).toStdString(), text);
        EXPECT_EQ(ui::text(INTERFACEP_STATUS).toStdString(), text);
    }
};

}  // namespace test

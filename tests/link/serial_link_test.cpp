// The link over RS-232, against a real pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/globals.h"
#include "common/navigation.h"
#include "link/exchange.h"
#include "link/request.h"
#include "link_fixture.h"
#include "params/block.h"
#include "protocol/frame.h"
#include "support/pty_peer.h"

using namespace velmora;

namespace {

// The program's serial port is opened on the pseudo-terminal's device while the test holds the
// other end and plays the sensor. A test sends a request, puts bytes on the line through the peer,
// and lets CheckEcho or GetDataFrame collect them. The outcome is read from the link's globals:
// comecho, poll, bytesToRead, dataSize and the status text. The device name must be in comDevice
// before InitRS232 runs, and a request must have been built in szWriteBuf before an echo is
// checked, since the echo is compared with it.
class SerialLink : public test::LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_TRUE(peer.ok());
        for (int i = 0; i < kParaBlockWords; ++i) pp[i] = uint16_t(0x0100 + i);
        std::snprintf(comDevice, sizeof comDevice, "%s", peer.device());
        InitRS232();
        ASSERT_EQ(ret, 0) << szStatus;
    }
    // Sends a request the way every exchange does and checks that it left the port whole.
    void sendRequest(uint16_t ord, uint16_t start) {
        order = ord;
        FillTxBuf(ord, start, 0, 0);
        // An answer must be exactly 36 bytes long, so bytes left from earlier would spoil the
        // count; the queues are flushed before the request goes out.
        FlushComQueues();
        SendRequest(kTcpWriteTimeoutMs);
        unsigned char seen[frame::kBytes];
        ASSERT_TRUE(peer.receive(seen, frame::kBytes));
        ASSERT_EQ(std::memcmp(seen, szWriteBuf, frame::kBytes), 0);
    }
    test::PtyPeer peer;
};

struct SerialAnswer {
    const char* name;
    int32_t len;      // words CheckEcho compares
    int bytes;        // bytes the sensor sends back
    int changedByte;  // -1: a faithful echo
    bool reflected;   // header 0x0055 instead of 0x00AA
    bool good;
};

// One byte too few or too many fails even when the 36 bytes of the frame are right. In the last
// case 9 words cover bytes 0 to 17, so the change in byte 18 is not looked at.
const SerialAnswer kAnswers[] = {
    {"ExactEcho", 18, 36, -1, false, true},
    {"ShortByOne", 18, 35, -1, false, false},
    {"LongByOne", 18, 37, -1, false, false},
    {"ReflectedRequest", 18, 36, -1, true, false},
    {"LastComparedByteDiffers", 18, 36, 35, false, false},
    {"OrderDiffers", 18, 36, 2, false, false},
    {"UncomparedWordDiffers", 9, 36, 18, false, true},
};

class SerialEcho : public SerialLink, public ::testing::WithParamInterface<SerialAnswer> {};

TEST_P(SerialEcho, AnswerIsGoodOnlyWhenExactlyOneFaithfulEchoWaits) {
    const SerialAnswer& c = GetParam();
    sendRequest(1, 1);

    // Larger than a frame and zeroed, so the 37th byte of LongByOne is a defined 0.
    unsigned char answer[64] = {};
    std::memcpy(answer, szWriteBuf, frame::kBytes);
    answer[1] = c.reflected ? 0x55 : 0xAA;
    if (c.changedByte >= 0) answer[c.changedByte] ^= 0x40;
    ASSERT_TRUE(peer.send(answer, c.bytes));

    // With the loop running beforehand, poll shows whether a bad answer stops it and a good one
    // leaves it on.
    StartAcquisitionLoop();
    CheckEcho(c.len);

    EXPECT_EQ(comecho, c.good ? 1 : 0);
    EXPECT_EQ(poll, c.good ? 1 : 0);
    // What is left of the 36 awaited bytes: 1 after 35 bytes, and -1 after 37.
    EXPECT_EQ(bytesToRead, frame::kBytes - c.bytes);
    expectStatus(c.good ? "" : "TIMEOUT");
    // Only a short answer has to wait out the limit, as its missing byte could still come.
    if (c.bytes < frame::kBytes) {
        EXPECT_GT(tdiff, kAnswerLimit) << "gave up before the limit";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SerialEcho, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialLink, FloodedInputFailsWithinTheQueue) {
    sendRequest(6, 0);
    unsigned char flood[6000];
    std::memset(flood, 0xAA, sizeof flood);
    ASSERT_TRUE(peer.send(flood, 3000));  // more than the queue holds, while the port is not read

    CheckEcho(2);

    // The exact number read is not fixed, only its bounds. The count still goes negative by the
    // surplus: 1024 bytes would leave 36 - 1024 = -988.
    EXPECT_GT(dataSize, frame::kBytes);
    EXPECT_LE(dataSize, kLinkBufSize);
    EXPECT_EQ(bytesToRead, frame::kBytes - dataSize);
    EXPECT_EQ(comecho, 0);
    expectStatus("TIMEOUT");
}

TEST_F(SerialLink, DataFrameRequestDropsStaleBytesAndGetsTheAnswer) {
    // The stale bytes begin like a real answer. If they were kept, databuf[0] would look right but
    // databuf[1] would be 0x0102 instead of the order, 5.
    const unsigned char stale[10] = {0x00, 0xAA, 1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(peer.send(stale, sizeof stale));
    // The answer is made when the request arrives; sent earlier, it would be dropped along with
    // the stale bytes.
    peer.answerRequests([](const unsigned char* request, unsigned char* out) {
        frame::putWord(out, 0, frame::kAnswer);
        frame::putWord(out, 1, frame::getWord(request, 1));
        for (int i = 2; i < frame::kWords; ++i) frame::putWord(out, i, uint16_t(1000 + i));
        return frame::kBytes;
    });

    order = 5;
    FillTxBuf(5, 0, 0, 0);
    GetDataFrame();
    ASSERT_EQ(bytesToRead, 0);
    GetRxBufData();

    EXPECT_EQ(databuf[0], frame::kAnswer);
    EXPECT_EQ(databuf[1], 5);
    for (int i = 2; i < frame::kWords; ++i) EXPECT_EQ(databuf[i], 1000 + i) << "word " << i;
}

TEST_F(SerialLink, BaudRateIndexSetsTheLineSpeed) {
    // Index 7 lies outside the list of rates and must give the same speed as index 1.
    const struct {
        uint16_t index;
        speed_t speed;
    } table[] = {{0, B9600}, {1, B19200}, {2, B38400}, {3, B57600}, {4, B115200}, {7, B19200}};
    for (const auto& t : table) {
        baudrate = t.index;
        // Started again in each round, so that poll being 0 below shows that opening the port
        // stops the loop.
        StartAcquisitionLoop();
        InitRS232();
        ASSERT_EQ(ret, 0) << "index " << t.index;
        EXPECT_EQ(peer.lineSpeed(), t.speed) << "index " << t.index;
        EXPECT_EQ(poll, 0);
    }
}

TEST_F(SerialLink, PortWithoutDeviceShowsItsErrorText) {
    const struct {
        const char* device;  // empty: use the port number
        uint16_t port;
        int code;
        const char* text;
    } table[] = {
        {"/dev/velmora-no-such-device", 1, -2, "Invalid port number"},
        {"", 0, -2, "Invalid port number"},
        {"", 65535, -2, "Invalid port number"},
    };
    for (const auto& t : table) {
        std::snprintf(comDevice, sizeof comDevice, "%s", t.device);
        comport = t.port;
        InitRS232();
        EXPECT_EQ(ret, t.code) << t.device << " " << t.port;
        EXPECT_STREQ(szStatus, t.text);
        expectStatus(t.text);
    }
}

TEST_F(SerialLink, TimeOutReactionStopsLoopsAndShowsTheInterfaceTab) {
    ShowChildPanelTab(2);
    ui::setDimmed(INTERFACEP_ACCEPT, false);
    ui::setDimmed(INTERFACEP_CHANGEBAUD, false);
    // The state is set opposite to what the timeout must bring about: tab hidden, buttons enabled,
    // loop running, comecho 1. Otherwise the checks below could pass without any reaction.
    ASSERT_FALSE(ui::isPanelVisible(interfacepanel));
    StartAcquisitionLoop();
    comecho = 1;

    sendRequest(8, 0);
    CheckEcho(2);  // the sensor stays silent

    EXPECT_EQ(poll, 0);
    EXPECT_EQ(comecho, 0);
    expectStatus("TIMEOUT");
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    EXPECT_FALSE(ui::isPanelVisible(parapanel1));
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_ACCEPT));
    EXPECT_TRUE(ui::isDimmed(INTERFACEP_CHANGEBAUD));
    // The port stays open: the next exchange works again.
    sendRequest(8, 0);
}

}  // namespace

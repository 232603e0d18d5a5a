// The running simulator over a real loopback TCP socket and a real pseudo-terminal: every
// fault kind has the effect it claims on both, and the links behave like the sensor's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "frames.h"
#include "sim_process.h"

namespace vsim {
namespace {

using test::Bytes;
using test::echoOf;
using test::Peer;
using test::request;
using test::SimProcess;

// Long enough for any answer on a loaded machine; "no answer" waits are shorter, as
// the simulator answers at once unless a fault says otherwise.
constexpr int kAnswerMs = 3000;
constexpr int kQuietMs = 300;

enum class Transport { Tcp, Pty };

std::string name(const ::testing::TestParamInfo<Transport>& info) {
    return info.param == Transport::Tcp ? "Tcp" : "Pty";
}

class Faults : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.running());
        ASSERT_GT(sim.tcpPort(), 0);
        ASSERT_FALSE(sim.ptyPath().empty());
        connectPeer();
        ASSERT_TRUE(peer.valid());
        clean = exchange(read);
        ASSERT_EQ(clean.size(), 36u);
    }
    void connectPeer() {
        peer = GetParam() == Transport::Tcp ? Peer::tcp(sim.tcpPort()) : Peer::serial(sim.ptyPath());
    }
    Bytes exchange(const Bytes& req, int ms = kAnswerMs) {
        peer.send(req);
        return peer.readExactly(36, ms);
    }
    void control(const std::string& line) { ASSERT_EQ(sim.control(line).rfind("ok", 0), 0u) << line; }

    SimProcess sim{{"--tcp", "0", "--pty"}};
    Peer peer;
    const Bytes read = request(3, {1});
    Bytes clean;  // the undisturbed answer to `read`
};

TEST_P(Faults, DropLosesTheAnswerOnceAlwaysOrEveryKth) {
    control("drop 3 once");
    peer.send(read);
    EXPECT_TRUE(peer.readFor(kQuietMs).empty());
    EXPECT_EQ(exchange(read), clean);

    control("clear");
    control("drop 3 every 2");
    EXPECT_EQ(exchange(read), clean);
    peer.send(read);
    EXPECT_TRUE(peer.readFor(kQuietMs).empty());
    EXPECT_EQ(exchange(read), clean);
    EXPECT_EQ(exchange(request(7)).size(), 36u) << "other orders are answered";
}

TEST_P(Faults, DelayHoldsTheAnswerBack) {
    control("delay 3 600");
    peer.send(read);
    EXPECT_TRUE(peer.readFor(200).empty());
    EXPECT_EQ(peer.readExactly(36, kAnswerMs), clean);
}

TEST_P(Faults, CorruptChangesTheGivenByte) {
    control("corrupt 3 5");
    Bytes expected = clean;
    expected[5] = uint8_t(~expected[5]);
    EXPECT_EQ(exchange(read), expected);
    control("clear");
    control("corrupt 3 0 85");
    expected = clean;
    expected[0] = 0x55;
    EXPECT_EQ(exchange(read), expected);
}

TEST_P(Faults, SplitSendsThePiecesApart) {
    control("split 3 10,10,16 400");
    peer.send(read);
    const Bytes first = peer.readFor(200);
    EXPECT_EQ(first, Bytes(clean.begin(), clean.begin() + 10));
    const Bytes rest = peer.readExactly(26, kAnswerMs);
    EXPECT_EQ(rest, Bytes(clean.begin() + 10, clean.end()));
}

TEST_P(Faults, ExtraBytesFollowTheAnswer) {
    control("extra 3 DEAD");
    Bytes expected = clean;
    expected.insert(expected.end(), {0xDE, 0xAD});
    peer.send(read);
    EXPECT_EQ(peer.readFor(kQuietMs), expected);
}

TEST_P(Faults, InjectSendsBytesNobodyAskedFor) {
    control("inject 00 AA 01 02");
    EXPECT_EQ(peer.readFor(kQuietMs), (Bytes{0x00, 0xAA, 0x01, 0x02}));
}

TEST_P(Faults, SilenceUntilTalk) {
    control("silent");
    peer.send(read);
    EXPECT_TRUE(peer.readFor(kQuietMs).empty());
    control("talk");
    EXPECT_EQ(exchange(read), clean);
}

TEST_P(Faults, CloseOnAnOrderEndsTheConnectionAndTheNextOneIsServed) {
    control("close 3 once");
    peer.send(read);
    EXPECT_TRUE(peer.hungUp(kAnswerMs));
    if (GetParam() == Transport::Pty) {
        ASSERT_TRUE(sim.waitForNewPty(kAnswerMs));
    }
    connectPeer();
    ASSERT_TRUE(peer.valid());
    EXPECT_EQ(exchange(read), clean);
}

TEST_P(Faults, DisconnectFromTheControlChannel) {
    const std::string before = sim.ptyPath();
    control("disconnect");
    EXPECT_TRUE(peer.hungUp(kAnswerMs));
    if (GetParam() == Transport::Pty) {
        EXPECT_NE(sim.ptyPath(), before);
    }
    connectPeer();
    ASSERT_TRUE(peer.valid());
    EXPECT_EQ(exchange(read), clean);
}

TEST_P(Faults, GarbageIsSkippedAndTheNextRequestAnswered) {
    peer.send({0x13, 0x37, 0x00, 0x00, 0x42});
    peer.send(Bytes(read.begin(), read.begin() + 12));  // a short request...
    EXPECT_TRUE(peer.readFor(kQuietMs).empty());        // ...dropped after the idle gap
    EXPECT_EQ(exchange(read), clean);
    peer.send(request(0x4242));  // unknown order: no answer
    EXPECT_TRUE(peer.readFor(kQuietMs).empty());
    EXPECT_EQ(exchange(read), clean);
}

TEST_P(Faults, AutomaticSendingUntilSwitchedOff) {
    control("auto-rate 50");
    peer.send(request(50, {1}));
    const Bytes frames = peer.readExactly(3 * 36, kAnswerMs);
    ASSERT_EQ(frames.size(), 3u * 36);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(test::word(Bytes(frames.begin() + 36 * i, frames.end()), 0), 0x00AA);
        EXPECT_EQ(test::word(Bytes(frames.begin() + 36 * i, frames.end()), 1), 5);
    }
    peer.send(request(50, {0}));
    peer.readFor(kQuietMs);  // what was under way
    EXPECT_TRUE(peer.readFor(kQuietMs).empty());
}

INSTANTIATE_TEST_SUITE_P(Links, Faults, ::testing::Values(Transport::Tcp, Transport::Pty), name);

TEST(TcpLink, ServesOneProgramAtATime) {
    SimProcess sim({"--tcp", "0"});
    Peer first = Peer::tcp(sim.tcpPort());
    ASSERT_TRUE(first.valid());
    Peer second = Peer::tcp(sim.tcpPort());
    ASSERT_TRUE(second.valid());  // the connection is accepted, then closed at once
    EXPECT_TRUE(second.hungUp(kAnswerMs));
    first.send(request(7));
    EXPECT_EQ(first.readExactly(36, kAnswerMs).size(), 36u);
}

TEST(PtyLink, SymlinkFollowsThePseudoTerminal) {
    const std::string link =
        (std::filesystem::temp_directory_path() / ("velmora-sim-link-" + std::to_string(::getpid())))
            .string();
    {
        SimProcess sim({"--link", link});
        ASSERT_TRUE(sim.running());
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.ptyPath());
        Peer p = Peer::serial(link);
        p.send(request(7));
        EXPECT_EQ(p.readExactly(36, kAnswerMs).size(), 36u);
        const std::string before = sim.ptyPath();
        ASSERT_EQ(sim.control("disconnect").rfind("ok", 0), 0u);  // announces the new one
        EXPECT_TRUE(p.hungUp(kAnswerMs));
        EXPECT_NE(sim.ptyPath(), before);
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.ptyPath());
    }
    EXPECT_FALSE(std::filesystem::is_symlink(link)) << "removed when the simulator ends";
}

// Paced output cannot leave faster than the line rate: 10 answers of 36 bytes at 9600 baud
// (960 bytes a second) take at least 375 ms. After the rate change the echo still comes.
TEST(PtyLink, PacingFollowsTheBaudRate) {
    SimProcess sim({"--pty", "--pace", "--baud", "0"});
    Peer p = Peer::serial(sim.ptyPath());
    Bytes burst;
    for (int i = 0; i < 10; ++i) {
        const Bytes r = request(3, {1});
        burst.insert(burst.end(), r.begin(), r.end());
    }
    const auto start = std::chrono::steady_clock::now();
    p.send(burst);
    EXPECT_EQ(p.readExactly(360, 10000).size(), 360u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(370));

    const Bytes baud = request(190, {4});
    p.send(baud);
    EXPECT_EQ(p.readExactly(36, kAnswerMs), echoOf(baud));
    EXPECT_NE(sim.control("status").find("baud=115200"), std::string::npos);
}

TEST(Eeprom, FileKeepsStoredParametersAcrossRuns) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("velmora-sim-eeprom-" + std::to_string(::getpid())))
                                 .string();
    std::filesystem::remove(file);
    const Bytes row = request(2, {4, 11, 22, 33, 44, 55, 66, 77});
    {
        SimProcess sim({"--tcp", "0", "--eeprom", file});
        Peer p = Peer::tcp(sim.tcpPort());
        p.send(row);
        ASSERT_EQ(p.readExactly(36, kAnswerMs), echoOf(row));
        p.send(request(6));
        ASSERT_EQ(p.readExactly(36, kAnswerMs).size(), 36u);
    }
    SimProcess sim({"--tcp", "0", "--eeprom", file});
    Peer p = Peer::tcp(sim.tcpPort());
    p.send(request(8));
    ASSERT_EQ(p.readExactly(36, kAnswerMs), echoOf(request(8)));
    p.send(request(4, {4}));
    EXPECT_EQ(p.readExactly(36, kAnswerMs), test::answer(4, {4, 11, 22, 33, 44, 55, 66, 77}));
    std::filesystem::remove(file);
}

TEST(CommandLine, PrintsThePortFirstAndRefusesBadFaults) {
    SimProcess good({"--tcp", "0", "--fault", "drop 3 once"});
    EXPECT_GT(good.tcpPort(), 0);
    Peer p = Peer::tcp(good.tcpPort());
    p.send(request(3, {1}));
    EXPECT_TRUE(p.readFor(kQuietMs).empty());

    SimProcess bad({"--tcp", "0", "--fault", "drop"});
    EXPECT_LT(bad.tcpPort(), 0) << "no port announced: the simulator refused to start";
}

}  // namespace
}  // namespace vsim

// The running simulator over a real loopback TCP socket and a real pseudo-terminal: every
// fault kind has the effect it claims on both, and the links behave like the sensor's.
//
// No test waits a fixed time to show that nothing came: it sends a follow-up request
// afterwards and checks that the follow-up's answer is what arrives next. The simulator
// answers strictly in order on a link, so anything that was still due would come first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "frames.h"
#include "support/fd_peer.h"
#include "support/sim_process.h"

namespace vsim {
namespace {

using test::Bytes;
using test::echoOf;
using ::test::FdPeer;
using test::request;
using ::test::SimProcess;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for any answer on a loaded machine. It bounds the waits; no test passes by
// running into it.
constexpr int kAnswerMs = 3000;
// The simulator drops a partial request after this long without bytes (given explicitly
// below, though it is also its default).
constexpr int kIdleGapMs = 100;

enum class Transport { Tcp, Pty };

std::string name(const ::testing::TestParamInfo<Transport>& info) {
    return info.param == Transport::Tcp ? "Tcp" : "Pty";
}

class Faults : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.ready());
        ASSERT_GT(sim.tcpPort(), 0);
        ASSERT_FALSE(sim.ptyPath().empty());
        connectPeer();
        ASSERT_TRUE(peer.valid());
        clean = exchange(read);
        ASSERT_EQ(clean.size(), 36u);
        identity = exchange(identify);
        ASSERT_EQ(identity.size(), 36u);
        ASSERT_NE(identity, clean);
    }
    void connectPeer() {
        peer = GetParam() == Transport::Tcp ? FdPeer::tcp(sim.tcpPort())
                                            : FdPeer::serial(sim.ptyPath());
    }
    Bytes exchange(const Bytes& req) {
        EXPECT_TRUE(peer.send(req));
        return peer.readExactly(36, kAnswerMs);
    }
    // Nothing is on its way to us: the answer to a follow-up identification request is
    // the next thing that arrives, whole and undisturbed.
    void expectNothingBeforeTheFollowUp() {
        EXPECT_EQ(exchange(identify), identity) << "something came before the follow-up's answer";
    }
    void control(const std::string& line) { ASSERT_TRUE(sim.ok(line)) << line; }

    SimProcess sim{{"--tcp", "0", "--pty", "--idle-gap", std::to_string(kIdleGapMs)}};
    FdPeer peer;
    const Bytes read = request(3, {1});
    const Bytes identify = request(7);  // its answer is 36 bytes of text, no header
    Bytes clean;                        // the undisturbed answer to `read`
    Bytes identity;                     // the undisturbed answer to `identify`
};

TEST_P(Faults, DropLosesTheAnswerOnceAlwaysOrEveryKth) {
    control("drop 3 once");
    ASSERT_TRUE(peer.send(read));
    expectNothingBeforeTheFollowUp();
    EXPECT_EQ(exchange(read), clean);

    control("clear");
    control("drop 3 every 2");
    EXPECT_EQ(exchange(read), clean);
    ASSERT_TRUE(peer.send(read));
    expectNothingBeforeTheFollowUp();  // other orders are answered meanwhile
    EXPECT_EQ(exchange(read), clean);

    control("clear");
    control("drop 3");
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(peer.send(read));
    expectNothingBeforeTheFollowUp();
}

TEST_P(Faults, DelayHoldsTheAnswerBackAndLaterAnswersQueueBehindIt) {
    constexpr int kDelayMs = 600;
    control("delay 3 " + std::to_string(kDelayMs));
    const auto sent = Clock::now();
    ASSERT_TRUE(peer.send(read));
    ASSERT_TRUE(peer.send(identify));  // answered at once, but it must wait its turn
    EXPECT_EQ(peer.readExactly(36, kDelayMs + kAnswerMs), clean);
    // The simulator's timers are precise: the delay is never cut short.
    EXPECT_GE(Clock::now() - sent, milliseconds(kDelayMs));
    EXPECT_EQ(peer.readExactly(36, kAnswerMs), identity);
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

// Each piece leaves the gap after the one before it. Measured from the request, that gives
// lower bounds that hold however late the test itself wakes up for a piece.
TEST_P(Faults, SplitSendsThePiecesApart) {
    constexpr int kGapMs = 400;
    control("split 3 10,10,16 " + std::to_string(kGapMs));
    const auto sent = Clock::now();
    ASSERT_TRUE(peer.send(read));
    const size_t pieces[] = {10, 10, 16};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_EQ(peer.readExactly(pieces[i], kGapMs + kAnswerMs),
                  Bytes(clean.begin() + long(at), clean.begin() + long(at + pieces[i])));
        EXPECT_GE(Clock::now() - sent, milliseconds(i * kGapMs));
        at += pieces[i];
    }
    expectNothingBeforeTheFollowUp();
}

TEST_P(Faults, ExtraBytesFollowTheAnswer) {
    control("extra 3 DEAD");
    Bytes expected = clean;
    expected.insert(expected.end(), {0xDE, 0xAD});
    ASSERT_TRUE(peer.send(read));
    EXPECT_EQ(peer.readExactly(expected.size(), kAnswerMs), expected);
    expectNothingBeforeTheFollowUp();
}

// The rest of a cut answer never comes: the follow-up's answer is what arrives next.
TEST_P(Faults, CutSendsOnlyTheHeadOfTheAnswer) {
    control("cut 3 35 once");
    ASSERT_TRUE(peer.send(read));
    EXPECT_EQ(peer.readExactly(35, kAnswerMs), Bytes(clean.begin(), clean.begin() + 35));
    expectNothingBeforeTheFollowUp();
    EXPECT_EQ(exchange(read), clean);
}

TEST_P(Faults, InjectSendsBytesNobodyAskedFor) {
    control("inject 00 AA 01 02");
    EXPECT_EQ(peer.readExactly(4, kAnswerMs), (Bytes{0x00, 0xAA, 0x01, 0x02}));
    expectNothingBeforeTheFollowUp();
}

TEST_P(Faults, SilenceUntilTalk) {
    control("silent");
    const long long ticks = sim.ticks();
    ASSERT_GE(ticks, 0);
    ASSERT_TRUE(peer.send(read));
    // A measurement request behind it: once the simulator has made that measurement it has
    // taken both requests in, and a silent sensor still measures.
    ASSERT_TRUE(peer.send(request(5)));
    ASSERT_TRUE(sim.waitForStatus("tick", ticks + 1, kAnswerMs))
        << "the measurement request never arrived";
    control("talk");
    expectNothingBeforeTheFollowUp();
    EXPECT_EQ(exchange(read), clean);
}

TEST_P(Faults, CloseOnAnOrderEndsTheConnectionAndTheNextOneIsServed) {
    control("close 3 once");
    ASSERT_TRUE(peer.send(read));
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

// Were the short request kept, the follow-up's first 24 bytes would complete it: the
// answer would be the one to `read`, not the identification.
TEST_P(Faults, GarbageIsSkippedAndTheNextRequestAnswered) {
    const long long before = sim.status("requests");
    ASSERT_EQ(before, 2);  // those of SetUp
    ASSERT_TRUE(peer.send(Bytes{0x13, 0x37, 0x00, 0x00, 0x42}));
    ASSERT_TRUE(peer.send(Bytes(read.begin(), read.begin() + 12)));  // a short request...
    ASSERT_TRUE(sim.waitForStatus("partials", 1, kAnswerMs));        // ...dropped after the gap
    expectNothingBeforeTheFollowUp();
    EXPECT_EQ(exchange(read), clean);
    ASSERT_TRUE(peer.send(request(0x4242)));  // unknown order: consumed whole, no answer
    expectNothingBeforeTheFollowUp();
    EXPECT_EQ(exchange(read), clean);
    // Complete requests only, the unknown one included: 2 follow-ups, 2 reads, 1 unknown.
    EXPECT_EQ(sim.status("requests"), before + 5);
}

TEST_P(Faults, AutomaticSendingUntilSwitchedOff) {
    control("auto-rate 50");
    ASSERT_TRUE(peer.send(request(50, {1})));
    const Bytes frames = peer.readExactly(3 * 36, kAnswerMs);
    ASSERT_EQ(frames.size(), 3u * 36);
    for (int i = 0; i < 3; ++i) {
        const Bytes frame(frames.begin() + 36 * i, frames.begin() + 36 * (i + 1));
        EXPECT_EQ(test::word(frame, 0), 0x00AA);
        EXPECT_EQ(test::word(frame, 1), 5);
    }

    ASSERT_TRUE(peer.send(request(50, {0})));
    ASSERT_TRUE(sim.waitForStatus("auto", 0, kAnswerMs)) << "automatic sending never stopped";
    // Frames already under way still come, then the follow-up's answer.
    ASSERT_TRUE(peer.send(identify));
    int under = 0;
    for (Bytes next; (next = peer.readExactly(36, kAnswerMs)) != identity; ++under) {
        ASSERT_EQ(next.size(), 36u) << "no answer to the follow-up";
        ASSERT_EQ(test::word(next, 1), 5) << "only automatic frames come before it";
        ASSERT_LT(under, 10) << "frames keep coming";
    }
    expectNothingBeforeTheFollowUp();
}

TEST_P(Faults, InsertSendsOneByteMoreWhereItSays) {
    control("insert 3 17 90 once");
    Bytes expected = clean;
    expected.insert(expected.begin() + 17, 0x5A);
    ASSERT_TRUE(peer.send(read));
    EXPECT_EQ(peer.readExactly(37, kAnswerMs), expected);
    expectNothingBeforeTheFollowUp();
    EXPECT_EQ(exchange(read), clean);
}

// With a fixed colour and no noise every automatic frame carries the words of the answer to
// order 5, so what arrives is that frame end to end: a second frame short or long would
// shift every byte after it.
TEST_P(Faults, LoseOnOrder50LeavesExactlyOneAutomaticFrameAByteShort) {
    control("colour 500 500 500");
    control("noise 0");
    const Bytes frame = exchange(request(5));
    ASSERT_EQ(test::word(frame, 0), 0x00AA);
    control("auto-rate 50");
    control("lose 50 20 once");
    ASSERT_TRUE(peer.send(request(50, {1})));
    Bytes shortened = frame;
    shortened.erase(shortened.begin() + 20);
    EXPECT_EQ(peer.readExactly(35, kAnswerMs), shortened);
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(peer.readExactly(36, kAnswerMs), frame) << "frame " << i;

    ASSERT_TRUE(peer.send(request(50, {0})));
    ASSERT_TRUE(sim.waitForStatus("auto", 0, kAnswerMs)) << "automatic sending never stopped";
    ASSERT_TRUE(peer.send(identify));
    int under = 0;
    for (Bytes next; (next = peer.readExactly(36, kAnswerMs)) != identity; ++under) {
        ASSERT_EQ(next, frame) << "only whole frames come before the follow-up's answer";
        ASSERT_LT(under, 10) << "frames keep coming";
    }
}

INSTANTIATE_TEST_SUITE_P(Links, Faults, ::testing::Values(Transport::Tcp, Transport::Pty), name);

// One program at a time, the newest: a second connection replaces the first, which is
// closed, and the sensor answers the second.
TEST(TcpLink, TheNewestConnectionReplacesTheOpenOne) {
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    FdPeer first = FdPeer::tcp(sim.tcpPort());
    ASSERT_TRUE(first.valid());
    ASSERT_TRUE(first.send(request(7)));
    ASSERT_EQ(first.readExactly(36, kAnswerMs).size(), 36u);
    FdPeer second = FdPeer::tcp(sim.tcpPort());
    ASSERT_TRUE(second.valid());
    EXPECT_TRUE(first.hungUp(kAnswerMs));
    ASSERT_TRUE(second.send(request(7)));
    EXPECT_EQ(second.readExactly(36, kAnswerMs).size(), 36u);
}

TEST(PtyLink, SymlinkFollowsThePseudoTerminal) {
    const std::string link = (std::filesystem::temp_directory_path() /
                              ("velmora-sim-link-" + std::to_string(::getpid())))
                                 .string();
    {
        SimProcess sim({"--link", link});
        ASSERT_TRUE(sim.ready());
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.ptyPath());
        FdPeer p = FdPeer::serial(link);
        ASSERT_TRUE(p.send(request(7)));
        EXPECT_EQ(p.readExactly(36, kAnswerMs).size(), 36u);
        const std::string before = sim.ptyPath();
        ASSERT_TRUE(sim.ok("disconnect"));  // announces the new one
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
    ASSERT_TRUE(sim.ready());
    FdPeer p = FdPeer::serial(sim.ptyPath());
    Bytes burst;
    for (int i = 0; i < 10; ++i) {
        const Bytes r = request(3, {1});
        burst.insert(burst.end(), r.begin(), r.end());
    }
    const auto start = Clock::now();
    ASSERT_TRUE(p.send(burst));
    EXPECT_EQ(p.readExactly(360, 10000).size(), 360u);
    EXPECT_GE(Clock::now() - start, milliseconds(370));

    const Bytes baud = request(190, {4});
    ASSERT_TRUE(p.send(baud));
    EXPECT_EQ(p.readExactly(36, kAnswerMs), echoOf(baud));
    EXPECT_EQ(sim.status("baud"), 115200);
}

// The paced line carries the request as well as the answer: one exchange after another, N
// of them take at least N × 72 byte times (10 bits a byte), however fast both ends are.
TEST(PtyLink, PacedExchangesTakeTheLineTimeOfRequestAndAnswer) {
    struct Case {
        int baudIndex;
        int baud;
        int exchanges;
    } cases[] = {{0, 9600, 8}, {4, 115200, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        SimProcess sim({"--pty", "--pace", "--baud", std::to_string(c.baudIndex)});
        ASSERT_TRUE(sim.ready());
        FdPeer p = FdPeer::serial(sim.ptyPath());
        const Bytes req = request(3, {1});
        const auto start = Clock::now();
        for (int i = 0; i < c.exchanges; ++i) {
            ASSERT_TRUE(p.send(req));
            ASSERT_EQ(p.readExactly(36, kAnswerMs).size(), 36u) << "exchange " << i;
        }
        const auto elapsed = Clock::now() - start;
        const auto lineTime =
            std::chrono::microseconds(int64_t(c.exchanges) * (36 + 36) * 10 * 1000000 / c.baud);
        EXPECT_GE(elapsed, lineTime);
    }
}

// What the paced line has still to send shows as the backlog until the last byte is out.
TEST(PtyLink, BacklogCountsAnswerBytesStillToBeSent) {
    SimProcess sim({"--pty", "--pace", "--baud", "0"});  // 960 bytes a second
    ASSERT_TRUE(sim.ready());
    // 1500 bytes behind the answer: once the first byte is out, the other 1535 take 1.6 s.
    ASSERT_TRUE(sim.ok("extra 3 " + std::string(3000, 'A')));
    FdPeer p = FdPeer::serial(sim.ptyPath());
    ASSERT_TRUE(p.send(request(3, {1})));
    ASSERT_EQ(p.readExactly(1, kAnswerMs).size(), 1u);
    // The question takes a fraction of that, however busy the machine: over a second to spare.
    EXPECT_GT(sim.status("backlog"), 0);
    EXPECT_TRUE(sim.waitForStatus("backlog", 0, 1600 + kAnswerMs));
    EXPECT_EQ(p.readExactly(1535, kAnswerMs).size(), 1535u);
}

TEST(Eeprom, FileKeepsStoredParametersAcrossRuns) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("velmora-sim-eeprom-" + std::to_string(::getpid())))
                                 .string();
    std::filesystem::remove(file);
    const Bytes row = request(2, {4, 11, 22, 33, 44, 55, 66, 77});
    {
        SimProcess sim({"--tcp", "0", "--eeprom", file});
        ASSERT_TRUE(sim.ready());
        FdPeer p = FdPeer::tcp(sim.tcpPort());
        ASSERT_TRUE(p.send(row));
        ASSERT_EQ(p.readExactly(36, kAnswerMs), echoOf(row));
        ASSERT_TRUE(p.send(request(6)));
        ASSERT_EQ(p.readExactly(36, kAnswerMs).size(), 36u);
    }
    SimProcess sim({"--tcp", "0", "--eeprom", file});
    ASSERT_TRUE(sim.ready());
    FdPeer p = FdPeer::tcp(sim.tcpPort());
    ASSERT_TRUE(p.send(request(8)));
    ASSERT_EQ(p.readExactly(36, kAnswerMs), echoOf(request(8)));
    ASSERT_TRUE(p.send(request(4, {4})));
    EXPECT_EQ(p.readExactly(36, kAnswerMs), test::answer(4, {4, 11, 22, 33, 44, 55, 66, 77}));
    std::filesystem::remove(file);
}

TEST(CommandLine, PrintsThePortFirstAndRefusesBadFaults) {
    SimProcess good({"--tcp", "0", "--fault", "drop 3 once"});
    ASSERT_TRUE(good.ready());
    ASSERT_GT(good.tcpPort(), 0);
    ASSERT_FALSE(good.startupLines().empty());
    EXPECT_EQ(good.startupLines().front(), std::to_string(good.tcpPort()));
    FdPeer p = FdPeer::tcp(good.tcpPort());
    ASSERT_TRUE(p.send(request(7)));
    const Bytes identity = p.readExactly(36, kAnswerMs);
    ASSERT_EQ(identity.size(), 36u);
    ASSERT_TRUE(p.send(request(3, {1})));  // dropped by the start-up rule...
    ASSERT_TRUE(p.send(request(7)));
    EXPECT_EQ(p.readExactly(36, kAnswerMs), identity);  // ...so the follow-up's answer is next

    SimProcess bad({"--tcp", "0", "--fault", "drop"});
    EXPECT_FALSE(bad.ready()) << "the simulator refused to start";
    EXPECT_LT(bad.tcpPort(), 0) << "and announced no port";
    EXPECT_EQ(bad.stop(), "velmora-sim exited with status 1");
    EXPECT_EQ(good.stop(), "");
}

}  // namespace
}  // namespace vsim

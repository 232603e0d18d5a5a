// The cube-root table on its way into the simulated sensor: 19 chunks checked byte for byte
// against what the sensor stored, and the transfer ending at the first bad echo.
#include "calib/root_transfer.h"

#include "calib_fixture.h"

using namespace velmora;

namespace test {
namespace {

class RootTransfer : public CalibLinks {};

TEST_P(RootTransfer, TableGoesInNineteenEchoedChunksThatTheSensorStores) {
    wipeRootTable(sim->sensor);
    ASSERT_TRUE(tableIsZero(sim->sensor.eeprom().root));
    double startSeen = -1, firstChunkSeen = -1;
    log().clear();
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) == 180) startSeen = ui::timer();
        if (wordOf(r, 1) == 182 && firstChunkSeen < 0) firstChunkSeen = ui::timer();
    };
    Send3rdRoot();
    log().onRequest = nullptr;

    ASSERT_EQ(log().orders(), tableOrders());
    EXPECT_EQ(comecho, 1);
    EXPECT_NE(status(), "TIMEOUT");
    const auto& req = log().requests();
    EXPECT_EQ(wordOf(req[0], 2), 5888);
    EXPECT_GE(firstChunkSeen - startSeen, 0.2);  // the sensor's rest after the start

    const vsim::RootTable& stored = sim->sensor.eeprom().root;
    for (int k = 0; k < 19; ++k) {
        SCOPED_TRACE(k);
        const Request& chunk = req[1 + k];
        const int count = k < 18 ? 14 : 4;
        EXPECT_EQ(wordOf(chunk, 2), 5888 + 14 * k);
        EXPECT_EQ(wordOf(chunk, 3), count);
        for (int i = 0; i < count; ++i) EXPECT_EQ(wordOf(chunk, 4 + i), stored[14 * k + i]) << i;
    }
    // The last chunk's spare words are what the one before left there.
    for (int w = 8; w < 18; ++w) EXPECT_EQ(wordOf(req[19], w), wordOf(req[18], w)) << w;

    // The sensor now holds the whole table, perfect cubes one below their roots.
    EXPECT_TRUE(stored == vsim::cubeRootTable());
    EXPECT_EQ(stored[4], 3999);
    EXPECT_EQ(stored[32], 7999);
    EXPECT_EQ(stored[108], 11999);
    EXPECT_EQ(wordOf(req[1], 4 + 4), 3999);
    EXPECT_EQ(wordOf(req[18], 2), 6126);  // chunk 17: entries 238 .. 251
    EXPECT_EQ(wordOf(req[18], 4), 15615);
    EXPECT_EQ(wordOf(req[18], 17), 15895);
    EXPECT_EQ(wordOf(req[19], 2), 6140);  // chunk 18: the last four
    EXPECT_EQ(wordOf(req[19], 4), 15916);
    EXPECT_EQ(wordOf(req[19], 5), 15937);
    EXPECT_EQ(wordOf(req[19], 6), 15958);
    EXPECT_EQ(wordOf(req[19], 7), 15979);
}

TEST_P(RootTransfer, BadEchoOfChunkSevenEndsTheTransferThere) {
    ASSERT_TRUE(sim->fault("corrupt 182 11 every 8"));  // one entry of the eighth chunk's echo
    wipeRootTable(sim->sensor);
    log().clear();
    Send3rdRoot();

    std::vector<int> expected{180};
    expected.insert(expected.end(), 8, 182);
    EXPECT_EQ(log().orders(), expected);  // chunks 8 to 18 are never sent
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(status(), "TIMEOUT");
    EXPECT_EQ(dataStatus(), "TIMEOUT");
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    // What went before stays in the sensor; nothing is repeated or undone.
    const vsim::RootTable& stored = sim->sensor.eeprom().root;
    const vsim::RootTable full = vsim::cubeRootTable();
    for (int i = 0; i < vsim::kRootEntries; ++i)
        EXPECT_EQ(stored[i], i < 8 * 14 ? full[i] : 0) << "entry " << i;
}

TEST_P(RootTransfer, FailedStartSendsNoChunkAndSkipsTheRest) {
    ASSERT_TRUE(sim->fault("corrupt 180 3"));  // every echo names another order
    log().clear();
    // The wrong echo comes at once, and no rest may follow it. Twenty tries: with the 0.2 s
    // rest they would take 4 s, without it a fraction of a second, so the 3 s limit below
    // leaves a second to spare either way.
    constexpr int kTries = 20;
    const double t0 = ui::timer();
    for (int i = 0; i < kTries; ++i) {
        Send3rdRoot();
        EXPECT_EQ(comecho, 0);
        EXPECT_EQ(status(), "TIMEOUT");
    }
    const double took = ui::timer() - t0;
    EXPECT_EQ(log().orders(), std::vector<int>(kTries, 180));
    EXPECT_LT(took, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Links, RootTransfer, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);

}  // namespace
}  // namespace test

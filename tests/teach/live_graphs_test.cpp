// Teaching and drawing against the simulated sensor: GO in every source leaves the histories
// and cursors at the last frame the sensor measured, and teaching during GO takes the frame
// on the screen.
#include <QApplication>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>

#include "common/navigation.h"
#include "display/graphs.h"
#include "link/commands.h"
#include "params/visibility.h"
#include "support/exchange_fixture.h"

using namespace velmora;

namespace {

using test::Request;
using test::wordOf;

// The frame the simulated sensor measured last, computed again from its state.
std::array<uint16_t, 18> lastFrameOf(vsim::Sensor& sensor) {
    // Going back one tick makes the request below answer with the frame already measured, not with
    // a new one.
    sensor.setTick(sensor.tick() - 1);
    // The second word is 5, the same order that go() counts as a data request; the rest of the 36
    // bytes stay zero.
    uint8_t req[36] = {0x00, 0x55, 0x00, 0x05};
    vsim::Answer a;
    sensor.handle(req, a);
    std::array<uint16_t, 18> w{};
    // Words arrive high byte first: the bytes 0x12, 0x34 give 0x1234.
    for (int i = 0; i < 18; ++i) w[i] = uint16_t((a.bytes[2 * i] << 8) | a.bytes[2 * i + 1]);
    return w;
}

// The test parameter is the value chosen in DATAP_SOURCE. Tests that use this class through TEST_F
// have no parameter and must not call GetParam().
class LiveGraphs : public test::SimTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SimTest::SetUp();
        startOver(test::Transport::Tcp);
        ASSERT_EQ(comecho, 1) << status();
    }
    // Runs GO until the sensor has answered `frames` data requests; `during` runs after
    // frame `at` with the loop still going.
    int go(int frames, int at = -1, std::function<void()> during = {}) {
        int n = 0;
        log().onRequest = [&, frames, at](const Request& r) {
            if (wordOf(r, 1) != 5) return;
            ++n;
            // A zero timer puts the callback off until GO's loop next processes events, so it does
            // not run inside the request handler. With the default `at` of -1 this never matches,
            // because n is at least 1 here.
            if (n == at && during) QTimer::singleShot(0, during);
            if (n == frames) QTimer::singleShot(0, [] { test::click(MAINP_STOP); });
        };
        test::click(MAINP_GO);
        // The click returns only once the loop has ended. The handler refers to the local n and
        // `during`, so it must be gone before this method returns.
        log().onRequest = nullptr;
        return n;
    }
};

TEST_P(LiveGraphs, GoLeavesHistoriesAndCursorsAtTheLastFrame) {
    const int src = GetParam();
    test::chooseValue(DATAP_SOURCE, src);
    ASSERT_EQ(source, src);
    go(12);
    const auto f = lastFrameOf(sim->sensor);
    // The history holds three values per sample with the newest at the end: 297 to 299 are the
    // last frame, 294 to 296 the one before.
    EXPECT_EQ(rawbuf[297], f[2]);
    EXPECT_EQ(rawbuf[298], f[3]);
    EXPECT_EQ(rawbuf[299], f[4]);
    EXPECT_EQ(intbuf[297], f[7]);
    EXPECT_NE(rawbuf[294], 0.0) << "the frame before is in the history too";
    double x, y;
    switch (src) {
        case 0: {
            double red[200];
            // There is room for 200 values although 100 are expected, so a trace that is too long
            // fails the count below.
            const int n = ui::stripChartTrace(DATAP_CHART_RGB, 0, red, 200);
            ASSERT_EQ(n, 100);
            EXPECT_EQ(red[n - 1], f[2]);
            EXPECT_EQ(red[0], rawbuf[0]) << "the oldest sample at the left edge";
            break;
        }
        case 1:
            ui::cursorPosition(DATAP_GRAPH_XY, &x, &y);
            EXPECT_EQ(x, f[5]);
            EXPECT_EQ(y, f[6]);
            EXPECT_EQ(ui::pointCount(DATAP_GRAPH_XY), 4096) << "GO drew the diagonal";
            break;
        case 2: {
            double in[200];
            const int n = ui::stripChartTrace(DATAP_CHART_INT, 0, in, 200);
            ASSERT_EQ(n, 100);
            EXPECT_EQ(in[n - 1], f[7]);
            break;
        }
        case 3:
            ui::cursorPosition(DATAP_GRAPH_TEACH, &x, &y);
            EXPECT_EQ(x, f[5]);
            EXPECT_EQ(y, f[6]);
            ui::cursorPosition(DATAP_GRAPH_INTBAND, &x, &y);
            EXPECT_EQ(x, f[7]);
            // 3 * 31 = 93 plots, 31 being the number of teach table rows.
            EXPECT_EQ(ui::plotCount(DATAP_GRAPH_TEACH), 3 * 31) << "GO drew the circles";
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, LiveGraphs, ::testing::Values(0, 1, 2, 3));

using TeachDuringGo = LiveGraphs;

TEST_F(TeachDuringGo, TeachingTakesTheFrameOnTheScreenAndTheLoopGoesOn) {
    ui::setValue(TTP_NO, 9);
    std::array<int, 3> shown{};
    // The values are read and taught in one callback after request 5, so no later frame can come
    // between them.
    const int frames = go(10, 5, [&] {
        shown = {ui::intValue(DATAP_X), ui::intValue(DATAP_Y), int(dataINT)};
        test::click(TTP_TEACHDATATO);
    });
    // Guards against comparing zeros that were never filled in.
    EXPECT_NE(shown[0], 0);
    // TTP_NO counts rows from 0 and the table cells from 1, so number 9 is cell row 10.
    EXPECT_EQ(ui::cellValue(TTP_TABLE, 1, 10), shown[0]);
    EXPECT_EQ(ui::cellValue(TTP_TABLE, 2, 10), shown[1]);
    EXPECT_EQ(ui::cellValue(TTP_TABLE, 4, 10), shown[2]);
    EXPECT_EQ(paraTeachTable[9][0], shown[0]);
    EXPECT_EQ(frames, 10) << "teaching does not end the loop";
}

TEST_F(TeachDuringGo, EditingACellEndsTheLoop) {
    ShowChildPanelTab(3);
    bool quietWhileProgramWrites = false;
    int frames = 0;
    log().onRequest = [&](const Request& r) {
        // The order is tested first, so only data requests raise the count, and the edit is queued
        // once, at the third.
        if (wordOf(r, 1) == 5 && ++frames == 3)
            QTimer::singleShot(0, [&] {
                ui::setCell(TTP_TABLE, 1, 2, 5.0);  // the program's own change ends nothing
                // Read between the two writes, so it shows the effect of the program's change
                // alone.
                quietWhileProgramWrites = poll == 1;
                test::typeIntoCell(TTP_TABLE, 1, 2, 777);
            });
    };
    // Nothing here clicks STOP: the click returns because the typed edit ends the loop.
    test::click(MAINP_GO);
    log().onRequest = nullptr;
    EXPECT_TRUE(quietWhileProgramWrites);
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(ui::cellValue(TTP_TABLE, 1, 2), 777);
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);  // at most the frame already under way
}

}  // namespace

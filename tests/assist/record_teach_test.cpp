// The recorded-value teach panel: recording against the simulated sensor, the three cursors
// picking one recorded entry by exact coordinates, and teaching it.
#include <QTimer>

#include "../recorder/recorder_fixture.h"
#include "assist/teach_assist.h"
#include "common/navigation.h"
#include "support/exchange_fixture.h"

using namespace velmora;

namespace test {
namespace {

void frameOf(uint16_t x, uint16_t y, uint16_t i) {
    dataX = x, dataY = y, dataINT = i;
    SetTP2Data();
}
int counter() { return ui::intValue(TEACHP2_COUNTER); }
std::vector<int> shown() {
    return {ui::intValue(TEACHP2_X), ui::intValue(TEACHP2_Y), ui::intValue(TEACHP2_INT)};
}
std::pair<double, double> cursorOf(int graph) {
    double x = -1, y = -1;
    ui::cursorPosition(graph, &x, &y);
    return {x, y};
}

class RecordTeach : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        anzVec = 31;  // the table's rows, as start-up sets them
        test::click(TEACHP2_RESET);
        ui::setValue(PARAP1_CALCMODE, 0);
        ui::setValue(PARAP1_EVALMODE, 0);
        test::click(DATAP_TEACHREC);
    }
};

TEST_F(RecordTeach, CursorsJumpToTheOldestEntryAtThePoint) {
    EXPECT_TRUE(ui::isPanelVisible(teachpanel2));
    frameOf(100, 200, 300);
    frameOf(110, 200, 300);
    frameOf(100, 200, 310);
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(ui::pointCount(TEACHP2_GRAPHXY), 3);
    EXPECT_EQ(cursorOf(TEACHP2_GRAPHYINT), std::make_pair(200.0, 310.0));  // the newest

    // The X/Y dot (100, 200) is entries 0 and 2: the oldest wins.
    ui::dragCursorTo(TEACHP2_GRAPHXY, 101, 199);
    EXPECT_EQ(shown(), (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(cursorOf(TEACHP2_GRAPHXINT), std::make_pair(100.0, 300.0));

    ui::dragCursorTo(TEACHP2_GRAPHYINT, 200, 310);
    EXPECT_EQ(shown(), (std::vector<int>{100, 200, 310}));
    EXPECT_EQ(cursorOf(TEACHP2_GRAPHXY), std::make_pair(100.0, 200.0));
    EXPECT_EQ(cursorOf(TEACHP2_GRAPHXINT), std::make_pair(100.0, 310.0));

    ui::dragCursorTo(TEACHP2_GRAPHXINT, 110, 300);
    EXPECT_EQ(shown(), (std::vector<int>{110, 200, 300}));
}

TEST_F(RecordTeach, AfterResetACursorShowsEntryZero) {
    frameOf(100, 200, 300);
    frameOf(120, 220, 320);
    test::click(TEACHP2_RESET);
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(ui::pointCount(TEACHP2_GRAPHXY), 0);
    ui::dragCursorTo(TEACHP2_GRAPHXY, 120, 220);
    EXPECT_EQ(shown(), (std::vector<int>{100, 200, 300}));
    // A new recording starts at entry 0 again.
    frameOf(7, 8, 9);
    EXPECT_EQ(xyibuf[0][0], 7.0);
    EXPECT_EQ(counter(), 1);
}

TEST_F(RecordTeach, TeachWritesTheShownEntryWithDefaultTolerances) {
    struct Case {
        int calcmode, evalmode;
        std::vector<int> row;
    };
    // The row held 1..5 before; X 100, Y 200, INT 310.
    const Case cases[] = {
        {0, 0, {100, 200, 100, 310, 100}},
        {0, 1, {100, 200, 200, 310, 200}},
        {1, kEvalMinDist, {100, 200, 40, 310, 50}},
        {1, 3, {100, 200, 100, 310, 50}},
        {2, 1, {100, 200, 310, 200, 5}},
        {3, kEvalMinDist, {100, 200, 310, 40, 5}},
    };
    frameOf(100, 200, 310);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calcmode * 10 + c.evalmode);
        for (int col = 1; col <= 5; ++col) ui::setCell(TTP_TABLE, col, 8, col);
        ui::setValue(PARAP1_CALCMODE, c.calcmode);
        ui::setValue(PARAP1_EVALMODE, c.evalmode);
        ui::setValue(TEACHP2_ROWNO, 7);
        test::click(TEACHP2_TEACH);
        std::vector<int> row;
        for (int col = 1; col <= 5; ++col) row.push_back(int(ui::cellValue(TTP_TABLE, col, 8)));
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(dataINT, 310);
    }
    ui::setValue(TTP_AUTOINC, 1);
    ui::setValue(TEACHP2_ROWNO, 29);
    test::click(TEACHP2_TEACH);
    EXPECT_EQ(ui::intValue(TEACHP2_ROWNO), 30);
    test::click(TEACHP2_TEACH);
    EXPECT_EQ(ui::intValue(TEACHP2_ROWNO), 30);
}

// Recording against the simulated sensor: START appends to what is there, STOP ends it.
class RecordTeachLive : public BothLinks {
protected:
    void recordFrames(int frames) {
        int seen = 0;
        log().onRequest = [&, frames](const Request& r) {
            if (wordOf(r, 1) == 5 && ++seen == frames)
                QTimer::singleShot(0, [] { click(MAINP_STOP); });
        };
        click(TEACHP2_START);
        log().onRequest = nullptr;
    }
};

TEST_P(RecordTeachLive, StartAppendsUntilStop) {
    click(DATAP_TEACHREC);
    click(TEACHP2_RESET);
    recordFrames(5);
    EXPECT_EQ(counter(), 5);
    EXPECT_EQ(poll, 0);
    EXPECT_FALSE(ui::isDimmed(TEACHP2_START));
    // The last entry is the last frame, shown and under the cursors.
    EXPECT_EQ(xyibuf[4][0], double(dataX));
    EXPECT_EQ(xyibuf[4][2], double(dataINT));
    EXPECT_EQ(shown(), (std::vector<int>{dataX, dataY, dataINT}));
    EXPECT_EQ(cursorOf(TEACHP2_GRAPHXY), std::make_pair(double(dataX), double(dataY)));
    recordFrames(3);
    EXPECT_EQ(counter(), 8);
    for (int g : {TEACHP2_GRAPHXY, TEACHP2_GRAPHXINT, TEACHP2_GRAPHYINT})
        EXPECT_EQ(ui::pointCount(g), 8);
}

// The buffer ends the recording when it is full, and a full buffer takes nothing more.
TEST_P(RecordTeachLive, FullBufferEndsAndRefusesRecording) {
    click(DATAP_TEACHREC);
    ui::setValue(TEACHP2_COUNTER, kTP2Entries - 2);
    log().clear();
    click(TEACHP2_START);  // ends by itself
    EXPECT_EQ(log().orders(), (std::vector<int>{5, 5}));
    EXPECT_EQ(counter(), kTP2Entries);
    EXPECT_EQ(xyibuf[kTP2Entries - 1][1], double(dataY));
    log().clear();
    click(TEACHP2_START);
    ui::processEvents();
    EXPECT_TRUE(log().orders().empty());
    EXPECT_EQ(counter(), kTP2Entries);
}

TEST_P(RecordTeachLive, TimeoutEndsTheRecordingAndKeepsTheEntries) {
    click(DATAP_TEACHREC);
    click(TEACHP2_RESET);
    ASSERT_TRUE(sim->fault("drop 5 every 4"));
    click(TEACHP2_START);
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(status(), "TIMEOUT");
}

TEST_P(RecordTeachLive, RejectedFramesAreNotRecorded) {
    click(DATAP_TEACHREC);
    click(TEACHP2_RESET);
    ASSERT_TRUE(sim->fault("corrupt 5 1 every 2"));
    recordFrames(6);
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(ui::pointCount(TEACHP2_GRAPHXY), 3);
}

// Teaching a recorded entry leaves the frame variables as the sensor's last frame left them:
// a manual line afterwards holds that frame, not the entry's X, Y, INT beside its R, G, B.
TEST_P(RecordTeachLive, TeachingAnEntryLeavesTheLastFrameAsItCame) {
    const QString path = file("rec.dat");
    popups->fileAnswers.push_back({ui::FileNew, path});
    ShowChildPanelTab(5);
    click(RECP_SELECT_FILE);
    pick(RECP_MODE, kRecManual);
    click(DATAP_TEACHREC);
    click(TEACHP2_RESET);
    sim->sensor.scene().setFixed({820, 160, 130});  // the red patch
    recordFrames(2);
    sim->sensor.scene().setFixed({170, 760, 210});  // the green patch
    recordFrames(2);
    const std::vector<long> lastFrame = frameValues();
    ASSERT_NE(long(xyibuf[0][0]), lastFrame[3]) << "the first entry must differ from the last";

    ui::dragCursorTo(TEACHP2_GRAPHXY, xyibuf[0][0], xyibuf[0][1]);
    test::typeNumber(TEACHP2_ROWNO, 4);
    click(TEACHP2_TEACH);
    EXPECT_EQ(ui::cellValue(TTP_TABLE, 1, 5), xyibuf[0][0]) << "the entry was taught";
    click(RECP_MANUAL);
    const QStringList lines = recordLines(path);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lineValues(lines[1]), lastFrame);
}

// Opening the mean-value teach starts the live loop; captures take the frames as they come.
TEST_P(RecordTeachLive, MeanTeachRunsTheLiveLoopForCaptures) {
    int frames = 0;
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) != 5) return;
        ++frames;
        if (frames == 3 || frames == 5) QTimer::singleShot(0, [] { click(TEACHP1_CAPTURE); });
        if (frames == 7) QTimer::singleShot(0, [] { click(MAINP_STOP); });
    };
    click(DATAP_TEACHMEAN);  // returns when STOP ended the loop
    EXPECT_GE(frames, 7);
    EXPECT_TRUE(ui::isPanelVisible(teachpanel1));
    EXPECT_EQ(ui::intValue(TEACHP1_COUNTER), 2);
    EXPECT_GT(ui::cellValue(TEACHP1_VALUES, 1, 2), 0);
    EXPECT_FALSE(ui::isDimmed(MAINP_GO));
}

INSTANTIATE_TEST_SUITE_P(Links, RecordTeachLive, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);

}  // namespace
}  // namespace test

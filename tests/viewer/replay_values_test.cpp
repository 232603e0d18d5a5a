// A replay puts a record file's lines where the sensor's frames go. None of them, nor the
// sensor's frame from before the replay, may then be recorded, captured or taught as a new
// measurement; when the replay ends the page shows the sensor's last frame again.
#include <QComboBox>
#include <QTimer>
#include <functional>
#include <vector>

#include "display/graphs.h"
#include "link/settings.h"
#include "viewer_fixture.h"

using namespace velmora;

namespace test {
namespace {

// What each control that would take the shown values says instead, by why it refuses.
const QString kDuringReplay =
    "The displays show a record file being replayed, not the sensor:\n%1 Stop the replay and "
    "press GO to receive frames.";
const QString kAfterReplay =
    "No data frame has been received from the sensor since a record file was replayed:\nthe "
    "values shown are its last frame from before, not a new measurement;\n%1 Press GO to "
    "receive frames.";
const QString kNoFrameYet =
    "No data frame has been received from the sensor since the connection was made:\n%1 Press "
    "GO to receive frames.";
const char* const kNotRecorded = "the line was not recorded.";
const char* const kNotCaptured = "the frame was not captured.";
const char* const kNotTaught = "nothing was taught.";

// The frame's numeric displays on the data page, in the record file's column order.
const int kLineDisplays[] = {DATAP_RED, DATAP_GREEN, DATAP_BLUE,   DATAP_X,   DATAP_Y,
                             DATAP_INT, DATAP_COLNO, DATAP_DELTAC, DATAP_TEMP};
constexpr int kTaughtRow = 5;

class ReplayedValues : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        pick(RECP_MODE, kRecManual);
        ui::setValue(TTP_NO, kTaughtRow);
        click(TEACHP1_RESET);
        rowBefore = taughtRow();
        popups->popups.clear();
    }
    // RECORD FRAME, TEACH DATA TO and CAPTURE, each on its page as the operator reaches it.
    // The mean-value teach is opened while a loop runs (the replay's), so it starts none.
    void pressEveryTaker() {
        ShowChildPanelTab(5);
        click(RECP_MANUAL);
        ShowChildPanelTab(3);
        click(TTP_TEACHDATATO);
        if (!ui::isPanelVisible(teachpanel1)) click(DATAP_TEACHMEAN);
        click(TEACHP1_CAPTURE);
    }
    // Each of the three said `text` once, and nothing was recorded, taught or captured.
    void expectEveryTakerRefused(const QString& text) {
        EXPECT_EQ(popups->count("ATTENTION!", text.arg(kNotRecorded)), 1);
        EXPECT_EQ(popups->count("ATTENTION!", text.arg(kNotTaught)), 1);
        EXPECT_EQ(popups->count("ATTENTION!", text.arg(kNotCaptured)), 1);
        EXPECT_EQ(recordLines(path).size(), kLines + 1) << "no line was added";
        EXPECT_EQ(taughtRow(), rowBefore);
        EXPECT_EQ(ui::intValue(TEACHP1_COUNTER), 0);
        popups->popups.clear();
    }
    static std::vector<double> taughtRow() {
        std::vector<double> row;
        for (int c = 1; c <= 5; ++c) row.push_back(ui::cellValue(TTP_TABLE, c, kTaughtRow + 1));
        return row;
    }
    static std::vector<long> shownLine() {
        std::vector<long> v;
        for (int c : kLineDisplays) v.push_back(long(ui::value(c)));
        return v;
    }
    // GO for one data request, then STOP.
    void goForOneFrame() {
        log().onRequest = [](const Request& r) {
            if (wordOf(r, 1) == 5) QTimer::singleShot(0, [] { click(MAINP_STOP); });
        };
        click(MAINP_GO);
        log().onRequest = nullptr;
    }
    // Replays lines 10 to 14 by STEP; `atFirst` runs while line 10 is shown.
    void replayTenToFourteen(RecordViewer* v, const std::function<void()>& atFirst) {
        v->view()->setCursorRow(10);
        press(button(v, "VIEWER_MARK_START"));
        v->view()->setCursorRow(14);
        press(button(v, "VIEWER_MARK_END"));
        bool acted = false;
        const double deadline = ui::timer() + 30;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            Replay& r = v->replay();
            if (!r.running()) return;
            if (ui::timer() > deadline) return press(button(v, "VIEWER_STOP"));
            if (!acted && r.row() == 10) {
                acted = true;
                atFirst();
            }
            press(button(v, "VIEWER_STEP"));
        });
        driver.start(5);
        press(button(v, "VIEWER_STEP"));  // starts the replay held at its first line
        driver.stop();
        EXPECT_TRUE(acted);
        EXPECT_FALSE(v->replay().running());
        EXPECT_EQ(v->replay().row(), 14u) << "the replay ran to its last line";
    }
    std::vector<double> rowBefore;  // the taught row as it was before anything was pressed
};

TEST_P(ReplayedValues, NeitherTheFileNorTheFrameBeforeItPassForAMeasurement) {
    RecordViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    // The sensor's last frame is the last line the recording wrote.
    const std::vector<long> sensorsLast = lineValues(lines[kLines]);
    ASSERT_NE(sensorsLast, lineValues(lines[14 + 1])) << "the scene must differ from line 14";
    const std::vector<double> rgbHistory(std::begin(rawbuf), std::end(rawbuf));
    const std::vector<double> intHistory(std::begin(intbuf), std::end(intbuf));

    replayTenToFourteen(v, [&] {
        EXPECT_EQ(shownLine(), lineValues(lines[10 + 1]));
        pressEveryTaker();
        expectEveryTakerRefused(kDuringReplay);
    });

    // The page shows the sensor's last frame again, greyed: it is no new measurement.
    EXPECT_EQ(shownLine(), sensorsLast);
    EXPECT_EQ(long(ui::value(TEACHP1_RED)), sensorsLast[0]);
    EXPECT_TRUE(ui::isDimmed(DATAP_RED));
    EXPECT_TRUE(ui::isDimmed(TEACHP1_RED));
    EXPECT_EQ(std::vector<double>(std::begin(rawbuf), std::end(rawbuf)), rgbHistory)
        << "the strip charts show the sensor's frames again, not the file's";
    EXPECT_EQ(std::vector<double>(std::begin(intbuf), std::end(intbuf)), intHistory);
    ASSERT_TRUE(ui::isPanelVisible(teachpanel1)) << "opened during the replay, still open";
    pressEveryTaker();
    expectEveryTakerRefused(kAfterReplay);

    // A frame from the sensor is a measurement again, for each of them.
    goForOneFrame();
    EXPECT_FALSE(ui::isDimmed(DATAP_RED));
    pressEveryTaker();
    EXPECT_TRUE(popups->popups.empty()) << popups->popups[0].text.toStdString();
    // The manual line is a recording of its own, after its own header.
    const QStringList after = recordLines(path);
    ASSERT_EQ(after.size(), kLines + 3);
    EXPECT_EQ(after[kLines + 1] + "\r\n", kHeader);
    EXPECT_EQ(lineValues(after.last()), frameValues());
    EXPECT_EQ(ui::cellValue(TTP_TABLE, 1, kTaughtRow + 1), double(dataX));
    EXPECT_EQ(ui::intValue(TEACHP1_COUNTER), 1);
    EXPECT_EQ(ui::cellValue(TEACHP1_VALUES, 1, 1), double(dataR));
}

// A replay after a new connection attempt, before the first frame of it: when it ends the
// displays show no number, since nothing of this sensor has been seen.
TEST_P(ReplayedValues, WithoutAFrameOfThisConnectionTheDisplaysShowNothingAfterwards) {
    TryToConnect();
    ASSERT_FALSE(frameReceived);
    RecordViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    v->findChild<QComboBox*>("VIEWER_SPEED")->setCurrentIndex(Replay::AsFastAsDrawn);
    press(button(v, "VIEWER_PLAY"));  // returns when the last line is shown
    ASSERT_EQ(v->replay().row(), size_t(kLines - 1));
    for (int c : kLineDisplays) EXPECT_FALSE(ui::showsNumber(c)) << c;
    for (int c : {int(TEACHP1_RED), int(TEACHP1_GREEN), int(TEACHP1_BLUE), int(COLBIGP_COLNO),
                  int(GRPBIGP_GROUP)})
        EXPECT_FALSE(ui::showsNumber(c)) << c;
    ShowChildPanelTab(5);
    click(RECP_MANUAL);
    EXPECT_EQ(popups->count("ATTENTION!", kNoFrameYet.arg(kNotRecorded)), 1);
    EXPECT_EQ(recordLines(path).size(), kLines + 1);
}

INSTANTIATE_TEST_SUITE_P(Links, ReplayedValues, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);

}  // namespace
}  // namespace test

// The record file across recordings: where the header lines go, and a file that cannot be
// written refused before a recording starts. Against the simulated sensor on both links.
#include <QTimer>

#include "data_frames.h"
#include "recorder_fixture.h"

using namespace velmora;

namespace test {
namespace {

// Each line of a record file as a letter: H for the header, D for a data line, ? else.
QString shape(const QString& path) {
    QString s;
    for (const QString& line : recordLines(path))
        s += line + "\r\n" == kHeader ? 'H' : wellFormed(line) ? 'D' : '?';
    return s;
}

const char* kCannotWrite =
    "Lines cannot be written to the record file\n%1\n(%2).\n"
    "Choose another record file with SELECT FILE.";

class RecordFileTest : public RecorderTest {
protected:
    vsim::Link& simLink() {
        return transport == Transport::Tcp ? static_cast<vsim::Link&>(*sim->tcp)
                                           : static_cast<vsim::Link&>(*sim->pty);
    }
    // A timed recording of `count` values, one at once after the other.
    void recordCounted(int count) {
        pick(RECP_MODE, kRecTimedCount);
        test::typeNumber(RECP_INTERVAL, 0);
        test::typeNumber(RECP_COUNT, count);
        click(RECP_START);
    }
    // A triggered recording of the frames the sensor sends by itself, stopped after them.
    void recordTriggered(std::vector<Bytes> frames) {
        pick(RECP_MODE, kRecTriggered);
        bool autoOn = false;
        log().onRequest = [&](const Request& r) {
            autoOn = autoOn || (wordOf(r, 1) == 50 && wordOf(r, 2) == 1);
        };
        QTimer feed;
        const double deadline = ui::timer() + 20;
        bool sent = false;
        QObject::connect(&feed, &QTimer::timeout, [&] {
            // The count is this recording's once the sensor was told to send.
            if (ui::timer() > deadline ||
                (autoOn && ui::value(RECP_FRAMES) >= double(frames.size()))) {
                feed.stop();
                click(RECP_TRIG_STOP);
            } else if (autoOn && !sent) {
                Bytes all;
                for (const Bytes& f : frames) all.insert(all.end(), f.begin(), f.end());
                simLink().inject(all);
                sent = true;
            }
        });
        feed.start(5);
        click(RECP_TRIG_START);
        log().onRequest = nullptr;
    }
    // Clicks a start button; a recording that starts after all is stopped after 3 s, so
    // the test fails rather than waits.
    static void clickStart(int button) {
        QTimer backstop;
        backstop.setSingleShot(true);
        QObject::connect(&backstop, &QTimer::timeout, [] { EndAcquisitionLoop(); });
        backstop.start(3000);
        click(button);
    }
};

// Each recording's lines follow a header of their own, whatever the mode, and the header
// comes with the first line: choosing the file writes nothing, and a recording that gets
// no line adds nothing.
TEST_P(RecordFileTest, EachRecordingStartsWithItsOwnHeader) {
    const QString path = chooseNewFile("rec.dat");
    EXPECT_FALSE(QFile::exists(path)) << "choosing a file must write nothing";

    recordCounted(2);
    recordCounted(3);
    EXPECT_EQ(shape(path), "HDDHDDD");

    // Endless, stopped by the operator once two frames are in.
    pick(RECP_MODE, kRecTimedEndless);
    test::typeNumber(RECP_INTERVAL, 0);
    log().onRequest = [](const Request& r) {
        if (wordOf(r, 1) == 5 && ui::value(RECP_FRAMES) >= 2)
            QTimer::singleShot(0, [] { click(RECP_STOP); });
    };
    click(RECP_START);
    log().onRequest = nullptr;
    const QString afterEndless = shape(path);
    EXPECT_TRUE(afterEndless.startsWith("HDDHDDDHDD")) << afterEndless.toStdString();
    EXPECT_EQ(afterEndless.count('H'), 3);

    // A manual series: one header before its first line only.
    pick(RECP_MODE, kRecManual);
    takeOneFrame();
    click(RECP_MANUAL);
    click(RECP_MANUAL);
    click(RECP_MANUAL);
    EXPECT_EQ(shape(path), afterEndless + "HDDD");

    recordTriggered({dataFrame(11), dataFrame(12)});
    EXPECT_EQ(shape(path), afterEndless + "HDDDHDD");
    EXPECT_EQ(lineValues(recordLines(path).last())[0], 12);

    // A recording that ends before its first line, and choosing the file again, write
    // nothing; the file keeps every line it holds.
    const QByteArray before = fileBytes(path);
    ASSERT_TRUE(sim->fault("drop 5"));
    recordCounted(2);
    EXPECT_EQ(fileBytes(path), before);
    popups->fileAnswers.push_back({ui::FileExisting, path});
    click(RECP_SELECT_FILE);
    EXPECT_EQ(fileBytes(path), before);
}

// Another file chosen in the middle of a manual series is a file of its own: its first
// line comes after a header too.
TEST_P(RecordFileTest, AManualSeriesGoingOnInAnotherFileStartsItWithAHeader) {
    const QString first = chooseNewFile("first.dat");
    pick(RECP_MODE, kRecManual);
    takeOneFrame();
    click(RECP_MANUAL);
    const QString second = chooseNewFile("second.dat");
    click(RECP_MANUAL);
    click(RECP_MANUAL);
    EXPECT_EQ(shape(first), "HD");
    EXPECT_EQ(shape(second), "HDD");
    EXPECT_EQ(ui::intValue(RECP_RECORDED), 3);  // one series, counted across the files
}

// A record file that cannot be written is said when it is chosen, and every kind of
// recording refuses it with the same words before it asks or sends anything.
TEST_P(RecordFileTest, AnUnwritableRecordFileIsRefusedBeforeAnythingIsSent) {
    struct Start {
        const char* name;
        int mode, button;
    };
    const Start starts[] = {{"counted", kRecTimedCount, RECP_START},
                            {"endless", kRecTimedEndless, RECP_START},
                            {"triggered", kRecTriggered, RECP_TRIG_START},
                            {"manual", kRecManual, RECP_MANUAL}};
    takeOneFrame();  // so a manual line would have a frame to hold
    QDir(dir()).mkdir("folder");
    for (const Start& s : starts) {
        SCOPED_TRACE(s.name);
        pick(RECP_MODE, s.mode);
        // A folder where the file should be: known when it is chosen.
        popups->popups.clear();
        const QString folder = file("folder");
        popups->fileAnswers.push_back({ui::FileExisting, folder});
        click(RECP_SELECT_FILE);
        const QString isDir = QString(kCannotWrite).arg(folder, "Is a directory");
        EXPECT_EQ(count("ATTENTION!", isDir.toUtf8().constData()), 1);
        EXPECT_EQ(ui::text(RECP_FILE), folder);  // what was chosen, to be seen
        log().clear();
        clickStart(s.button);
        EXPECT_EQ(count("ATTENTION!", isDir.toUtf8().constData()), 2);
        EXPECT_TRUE(log().requests().empty());

        // A folder that goes away after the choice: known when the recording would start.
        QDir(dir()).mkdir("gone");
        const QString gone = chooseNewFile("gone/rec.dat");
        ASSERT_TRUE(QDir(file("gone")).removeRecursively());
        popups->popups.clear();
        log().clear();
        clickStart(s.button);
        const QString noFolder = QString(kCannotWrite).arg(gone, "No such file or directory");
        ASSERT_EQ(popups->popups.size(), 1u);
        EXPECT_EQ(popups->popups[0].text, noFolder);
        EXPECT_TRUE(log().requests().empty());
        EXPECT_FALSE(QFile::exists(gone));

        EXPECT_EQ(ui::intValue(RECP_RECORDED), 0);
        EXPECT_EQ(ui::buttonColor(RECP_START), 0xE0E0E0);
        EXPECT_EQ(ui::buttonColor(RECP_TRIG_START), 0xE0E0E0);
        EXPECT_FALSE(ui::isDimmed(MAINP_GO));
    }
    // No file chosen at all: a recording is refused the same way.
    click(RECP_SELECT_FILE);  // cancelled
    pick(RECP_MODE, kRecTimedCount);
    popups->popups.clear();
    log().clear();
    clickStart(RECP_START);
    EXPECT_EQ(count("ATTENTION!",
                    "No record file is selected: nothing was recorded.\n"
                    "Choose a record file with SELECT FILE."),
              1);
    EXPECT_TRUE(log().requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Links, RecordFileTest, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);

}  // namespace
}  // namespace test

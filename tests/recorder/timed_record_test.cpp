// Timed and manual recording against the simulated sensor over TCP and a pseudo-terminal:
// the lines in the file, the counters, the pacing, STOP, and the closing message.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

#include "data_frames.h"
#include "display/graphs.h"
#include "link/frame_state.h"
#include "link/settings.h"
#include "recorder_fixture.h"

using namespace velmora;

namespace test {
namespace {

const char* kSure = "Are you sure, that you have selected the right file name?";
// The warning pads its first line with 34 blanks before a timed recording.
const QString kWarnTimed = " Make sure, that the file is not opened by any other program." +
                           QString(34, ' ') + "\n Otherwise it can not be saved.";

TEST_P(RecorderTest, CountedRecordingTakesOneFrameEachIntervalAndSaysSaved) {
    const QString path = chooseNewFile("rec.dat");
    test::typeNumber(RECP_INTERVAL, 2);
    test::typeNumber(RECP_COUNT, 3);
    popups->popups.clear();

    struct Seen {
        double t;
        int recorded, remaining;
    };
    std::vector<Seen> seen;
    log().clear();
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) == 5)
            seen.push_back(
                {ui::timer(), ui::intValue(RECP_RECORDED), ui::intValue(RECP_REMAINING)});
    };
    sim->sensor.setTemperature(44);
    click(RECP_START);  // returns when the recording has ended

    ASSERT_EQ(seen.size(), 3u);
    // Each request finds the counters of the lines before it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].recorded, i);
        EXPECT_EQ(seen[i].remaining, 3 - i);
    }
    // One frame per interval, measured from one request to the next as the sensor sees
    // them: 2 s apart, so a second short still says paced (unpaced, they come in ms).
    EXPECT_GE(seen[1].t - seen[0].t, 1.0);
    EXPECT_GE(seen[2].t - seen[1].t, 1.0);
    EXPECT_EQ(ui::intValue(RECP_RECORDED), 3);
    EXPECT_EQ(ui::intValue(RECP_REMAINING), 0);
    EXPECT_EQ(poll, 0);

    const QStringList lines = recordLines(path);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(fileBytes(path).startsWith(kHeader));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(wellFormed(lines[i])) << lines[i].toStdString();
    EXPECT_EQ(lineValues(lines[3]), frameValues());
    EXPECT_EQ(lineValues(lines[3]).back(), 44);

    // Confirmation, warning, then the closing message; the controls are usable again.
    ASSERT_EQ(popups->popups.size(), 3u);
    EXPECT_EQ(popups->popups[0].kind, "confirm");
    EXPECT_EQ(popups->popups[0].text, kSure);
    EXPECT_EQ(popups->popups[1].text, kWarnTimed);
    EXPECT_EQ(popups->popups[2].title, "INFO!");
    EXPECT_EQ(popups->popups[2].text, "File has been saved!");
    EXPECT_TRUE(ui::isOperable(RECP_START));
    EXPECT_TRUE(ui::isOperable(RECP_INTERVAL));
    EXPECT_EQ(ui::buttonColor(RECP_START), 0xE0E0E0);
    EXPECT_FALSE(ui::isDimmed(MAINP_GO));
}

TEST_P(RecorderTest, StartIsRedAndLockedWhileRecording) {
    chooseNewFile("rec.dat");
    test::typeNumber(RECP_INTERVAL, 0);
    test::typeNumber(RECP_COUNT, 2);
    int red = 0, locked = 0, dimmed = 0;
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) != 5) return;
        red += ui::buttonColor(RECP_START) == 0xFF0000;
        locked += !ui::isOperable(RECP_INTERVAL) && !ui::isOperable(RECP_COUNT) &&
                  !ui::isOperable(RECP_START);
        dimmed += ui::isDimmed(MAINP_GO) && ui::isDimmed(RECP_MODE) && !ui::isDimmed(RECP_STOP);
    };
    click(RECP_START);
    EXPECT_EQ(red, 2);
    EXPECT_EQ(locked, 2);
    EXPECT_EQ(dimmed, 2);
}

// Interval 0 (below the one second the help asks for) still records, without a pause;
// lines recorded before any file was chosen go to RecordFile.dat beside the program,
// appended after the recording's header like in any other file.
TEST_P(RecorderTest, WithoutAChosenFileLinesAppendToTheDefaultFile) {
    writeFile("RecordFile.dat", "earlier line\r\n");
    test::typeNumber(RECP_INTERVAL, 0);
    test::typeNumber(RECP_COUNT, 5);
    log().clear();
    click(RECP_START);

    EXPECT_EQ(log().orders(), std::vector<int>(5, 5));
    const QStringList lines = recordLines(file("RecordFile.dat"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "earlier line");
    EXPECT_EQ(lines[1] + "\r\n", kHeader);
    for (int i = 2; i < 7; ++i) EXPECT_TRUE(wellFormed(lines[i])) << lines[i].toStdString();
    EXPECT_EQ(count("INFO!", "File has been saved!"), 1);
}

TEST_P(RecorderTest, StopDuringTheWaitEndsAfterTheCurrentLine) {
    const QString path = chooseNewFile("rec.dat");
    pick(RECP_MODE, kRecTimedEndless);
    test::typeNumber(RECP_INTERVAL, 600);
    // STOP as soon as the first line is in the file, while the recorder waits out the
    // interval. The file comes with that line, so it is looked at rather than watched.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (recordLines(path).size() >= 2) {
            look.stop();
            click(RECP_STOP);
        }
    });
    look.start(10);
    log().clear();
    const double start = ui::timer();
    click(RECP_START);

    EXPECT_LT(ui::timer() - start, 60.0);  // far from the 600 s interval
    EXPECT_EQ(log().orders(), std::vector<int>{5});
    EXPECT_EQ(recordLines(path).size(), 2);
    EXPECT_EQ(ui::value(RECP_FRAMES), 1.0);
    EXPECT_EQ(count("INFO!", "File has been saved!"), 1);
}

TEST_P(RecorderTest, DeclinedConfirmationRecordsNothing) {
    const QString path = chooseNewFile("rec.dat");
    test::typeNumber(RECP_INTERVAL, 0);
    popups->confirmAnswers.push_back(false);
    log().clear();
    click(RECP_START);
    EXPECT_TRUE(log().orders().empty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ui::isOperable(RECP_START));
}

// A time-out ends the recording: nothing written for the missing frame, the link's
// reaction, and the file holds what came before.
TEST_P(RecorderTest, TimeoutEndsTheRecordingWithTheLinesBefore) {
    const QString path = chooseNewFile("rec.dat");
    test::typeNumber(RECP_INTERVAL, 0);
    test::typeNumber(RECP_COUNT, 10);
    ASSERT_TRUE(sim->fault("drop 5 every 3"));
    click(RECP_START);
    EXPECT_EQ(recordLines(path).size(), 3);  // header and two lines
    EXPECT_EQ(ui::intValue(RECP_RECORDED), 2);
    EXPECT_EQ(status(), "TIMEOUT");
    EXPECT_TRUE(ui::isPanelVisible(interfacepanel));
    EXPECT_EQ(count("INFO!",
                    "File has been saved!\n\nThe recording ended after 2 of 10 values:\n"
                    "the sensor did not answer in time (TIMEOUT)."),
              1);
}

// A recording that ends before its count keeps the message of a saved file and adds how
// far it got and why; an endless one does so unless STOP, its normal end, ended it.
TEST_P(RecorderTest, ARecordingCutShortSaysHowFarItGotAndWhy) {
    const QString timeout = "the sensor did not answer in time (TIMEOUT).";
    // A serial line cannot tell a sensor that hung up from a silent one.
    const QString closed =
        transport == Transport::Tcp ? "the sensor closed the connection (LINK CLOSED)." : timeout;
    struct Case {
        int mode;
        const char* fault;  // the simulator's rule, or none
        int stopAfter;      // STOP when this data request arrives (0: none)
        int lines;          // data lines recorded
        QString ending;     // what follows "File has been saved!"; empty: nothing
    };
    const Case cases[] = {
        {kRecTimedCount, "drop 5 every 6", 0, 5, "after 5 of 100 values:\n" + timeout},
        {kRecTimedCount, nullptr, 3, 3, "after 3 of 100 values:\nit was stopped with STOP."},
        {kRecTimedCount, "close 5 every 4", 0, 3, "after 3 of 100 values:\n" + closed},
        {kRecTimedEndless, "drop 5 every 4", 0, 3, "after 3 values:\n" + timeout},
        {kRecTimedEndless, nullptr, 2, 2, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        if (TcpLinkClosed()) TryToConnect();  // the hang-up of the case before
        ASSERT_FALSE(TcpLinkClosed());
        ShowChildPanelTab(5);
        sim->faults.clear();
        if (c.fault) {
            ASSERT_TRUE(sim->fault(c.fault));
        }
        const QString path = chooseNewFile(QString("cut%1.dat").arg(n++).toUtf8().constData());
        pick(RECP_MODE, c.mode);
        test::typeNumber(RECP_INTERVAL, 0);
        test::typeNumber(RECP_COUNT, 100);
        int requests = 0;
        // STOP as the request arrives: its answer is still to come, and is the last line.
        log().onRequest = [&](const Request& r) {
            if (wordOf(r, 1) == 5 && ++requests == c.stopAfter) click(RECP_STOP);
        };
        popups->popups.clear();
        click(RECP_START);
        log().onRequest = nullptr;

        EXPECT_EQ(recordLines(path).size(), c.lines + 1);
        const QString text = c.ending.isEmpty()
                                 ? QString("File has been saved!")
                                 : "File has been saved!\n\nThe recording ended " + c.ending;
        ASSERT_FALSE(popups->popups.empty());
        EXPECT_EQ(popups->popups.back().title, "INFO!");
        EXPECT_EQ(popups->popups.back().text, text);
    }
}

// With KEEP GOING a missed answer costs its interval and nothing else: no line, no count,
// no time-out reaction; the recording goes on to its count or to STOP, and its end says how
// many answers were missed. A closed connection still ends it.
TEST_P(RecorderTest, KeepGoingRecordsThroughMissedAnswers) {
    const QString missed1 =
        "\n\nMISSED ANSWERS: 1 (intervals in which the sensor did not answer in time, no line "
        "written).";
    struct Case {
        int mode;
        const char* fault;
        int stopAfter;  // STOP when this data request arrives (0: none)
        int requests;   // data requests sent
        int lines;      // data lines recorded
        QString text;   // the closing message
    };
    std::vector<Case> cases = {
        // Requests 1 2 _ 4 5: the count of 4 is reached after one miss.
        {kRecTimedCount, "drop 5 every 3", 0, 5, 4, "File has been saved!" + missed1},
        // Requests 1 _ 3, STOP at the third: STOP is the end of an endless recording.
        {kRecTimedEndless, "drop 5 every 2", 3, 3, 2, "File has been saved!" + missed1},
    };
    // Over TCP the sensor can hang up, which no waiting mends.
    if (transport == Transport::Tcp)
        cases.push_back({kRecTimedCount, "close 5 every 3", 0, 3, 2,
                         "File has been saved!\n\nThe recording ended after 2 of 4 values:\n"
                         "the sensor closed the connection (LINK CLOSED)."});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        ShowChildPanelTab(5);
        sim->faults.clear();
        ASSERT_TRUE(sim->fault(c.fault));
        const QString path = chooseNewFile(QString("keep%1.dat").arg(n++).toUtf8().constData());
        pick(RECP_MODE, c.mode);
        if (ui::intValue(RECP_KEEP_GOING) == 0) click(RECP_KEEP_GOING);
        ASSERT_EQ(ui::intValue(RECP_KEEP_GOING), 1);
        test::typeNumber(RECP_INTERVAL, 0);
        test::typeNumber(RECP_COUNT, 4);
        int requests = 0;
        log().onRequest = [&](const Request& r) {
            if (wordOf(r, 1) == 5 && ++requests == c.stopAfter) click(RECP_STOP);
        };
        popups->popups.clear();
        click(RECP_START);
        log().onRequest = nullptr;

        EXPECT_EQ(requests, c.requests);
        const QStringList lines = recordLines(path);
        EXPECT_EQ(lines.size(), c.lines + 1);
        for (const QString& line : lines.mid(1)) EXPECT_TRUE(wellFormed(line));
        if (c.mode == kRecTimedCount) {
            EXPECT_EQ(ui::intValue(RECP_RECORDED), c.lines);
        } else {
            EXPECT_EQ(ui::value(RECP_FRAMES), c.lines);
        }
        ASSERT_FALSE(popups->popups.empty());
        EXPECT_EQ(popups->popups.back().title, "INFO!");
        EXPECT_EQ(popups->popups.back().text.toStdString(), c.text.toStdString());
        if (!TcpLinkClosed()) {
            EXPECT_FALSE(ui::isPanelVisible(interfacepanel));  // no time-out reaction
            EXPECT_EQ(comecho, 1);
        }
    }
    // Switched off again, the first missed answer ends the recording, as it always has.
    click(RECP_KEEP_GOING);
    if (TcpLinkClosed()) TryToConnect();
    ShowChildPanelTab(5);
    sim->faults.clear();
    ASSERT_TRUE(sim->fault("drop 5 every 2"));
    pick(RECP_MODE, kRecTimedCount);
    popups->popups.clear();
    click(RECP_START);
    ASSERT_FALSE(popups->popups.empty());
    EXPECT_EQ(popups->popups.back().text.toStdString(),
              "File has been saved!\n\nThe recording ended after 1 of 4 values:\n"
              "the sensor did not answer in time (TIMEOUT).");
    EXPECT_EQ(status(), "TIMEOUT");
}

// An answer that comes after its time-out is no answer to the request after it: riding
// through a slow answer, every line holds the measurement of the request it was written
// for. Each request sets the temperature the sensor then measures to its own number.
// An interval KEEP GOING rode through is still a failed exchange: a recording stopped right
// after it leaves the last frame greyed and no measurement, so RECORD FRAME, CAPTURE or
// TEACH DATA TO do not take it again as a new one.
TEST_P(RecorderTest, KeepGoingLeavesTheLastFrameStaleAfterAMissedAnswer) {
    chooseNewFile("stale.dat");
    pick(RECP_MODE, kRecTimedEndless);
    click(RECP_KEEP_GOING);
    ASSERT_EQ(ui::intValue(RECP_KEEP_GOING), 1);
    test::typeNumber(RECP_INTERVAL, 0);
    ASSERT_TRUE(sim->fault("drop 5 every 2"));
    int requests = 0;
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) == 5 && ++requests == 2) click(RECP_STOP);  // the one left unanswered
    };
    click(RECP_START);
    log().onRequest = nullptr;
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(frameHeld, FrameHeld::Failed);
    EXPECT_TRUE(ui::isDimmed(DATAP_RED));
}

TEST_P(RecorderTest, KeepGoingNeverRecordsALateAnswerForTheNextRequest) {
    const QString path = chooseNewFile("late.dat");
    click(RECP_KEEP_GOING);
    ASSERT_EQ(ui::intValue(RECP_KEEP_GOING), 1);
    test::typeNumber(RECP_INTERVAL, 0);
    test::typeNumber(RECP_COUNT, 4);
    ASSERT_TRUE(sim->fault("delay 5 4500 every 3"));  // 1.5 s after the 3 s time-out
    std::vector<int> linesBefore;  // data lines in the file as request k + 1 arrives
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) != 5) return;
        const QStringList now = recordLines(path);  // the header comes with the first line
        linesBefore.push_back(int(std::count_if(now.begin(), now.end(), wellFormed)));
        sim->sensor.setTemperature(int(linesBefore.size()));
    };
    popups->popups.clear();
    click(RECP_START);
    log().onRequest = nullptr;

    EXPECT_GE(linesBefore.size(), 5u);  // the slow answer was missed, and asked for again
    ASSERT_FALSE(popups->popups.empty());
    EXPECT_TRUE(popups->popups.back().text.contains("MISSED ANSWERS: "))
        << popups->popups.back().text.toStdString();
    const QStringList lines = recordLines(path).mid(1);
    ASSERT_EQ(lines.size(), 4);
    linesBefore.push_back(int(lines.size()));
    for (size_t k = 0; k + 1 < linesBefore.size(); ++k)
        for (int j = linesBefore[k]; j < linesBefore[k + 1]; ++j)
            EXPECT_EQ(lineValues(lines[j]).back(), long(k + 1)) << "line " << j;
}

// The sensor may send a late answer with the next request's answer right behind it, each
// arriving on its own: the late one would pass for the answer just asked for. After a
// missed answer, an answer with bytes right behind it is no measurement.
TEST_P(RecorderTest, KeepGoingTakesNoLateAnswerWithTheNextOneBehindIt) {
    const QString path = chooseNewFile("late.dat");
    click(RECP_KEEP_GOING);
    test::typeNumber(RECP_INTERVAL, 0);
    test::typeNumber(RECP_COUNT, 3);
    ASSERT_TRUE(sim->fault("drop 5 once"));
    vsim::Link& link = transport == Transport::Tcp ? static_cast<vsim::Link&>(*sim->tcp)
                                                   : static_cast<vsim::Link&>(*sim->pty);
    int requests = 0;
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) != 5 || ++requests != 2) return;
        link.inject(dataFrame(11));                  // the first request's answer, late
        ASSERT_TRUE(sim->fault("delay 5 10 once"));  // this one's, 10 ms behind it
    };
    popups->popups.clear();
    click(RECP_START);
    log().onRequest = nullptr;

    const QStringList lines = recordLines(path).mid(1);
    ASSERT_EQ(lines.size(), 3);
    for (const QString& line : lines) EXPECT_NE(lineValues(line)[0], 11) << line.toStdString();
    EXPECT_EQ(requests, 5);  // one missed, one rejected, three recorded
    ASSERT_FALSE(popups->popups.empty());
    const QString end = popups->popups.back().text;
    EXPECT_TRUE(end.contains("FRAMES REJECTED: 1 ")) << end.toStdString();
    EXPECT_TRUE(end.contains("MISSED ANSWERS: 1 ")) << end.toStdString();
}

// Answers that are no data frames give no line and count for nothing; recording goes on.
TEST_P(RecorderTest, RejectedFramesAreNotRecorded) {
    const QString path = chooseNewFile("rec.dat");
    test::typeNumber(RECP_INTERVAL, 0);
    test::typeNumber(RECP_COUNT, 3);
    ASSERT_TRUE(sim->fault("corrupt 5 3 77 every 2"));
    log().clear();
    click(RECP_START);
    EXPECT_EQ(log().orders(), std::vector<int>(5, 5));  // good, bad, good, bad, good
    EXPECT_EQ(recordLines(path).size(), 4);
    EXPECT_EQ(ui::intValue(RECP_RECORDED), 3);
    for (const QString& line : recordLines(path).mid(1)) EXPECT_NE(lineValues(line)[0], 0);
}

// Four stray bytes that look like the start of an answer, just before one data answer:
// taken as the head of the answer they would shift it by two words. That answer is
// rejected, never a line; every line holds the frame the sensor sent, and the end says how
// many were left out.
TEST_P(RecorderTest, AnswerBehindAStrayFragmentIsNoMeasurement) {
    const QString path = chooseNewFile("rec.dat");
    test::typeNumber(RECP_INTERVAL, 0);
    test::typeNumber(RECP_COUNT, 3);
    sim->sensor.scene().setFixed({820, 160, 130});
    sim->sensor.scene().setNoise(0);
    vsim::Link& link = transport == Transport::Tcp ? static_cast<vsim::Link&>(*sim->tcp)
                                                   : static_cast<vsim::Link&>(*sim->pty);
    int dataRequests = 0;
    log().clear();
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) == 5 && ++dataRequests == 2) link.inject({0x00, 0xAA, 0x00, 0x05});
    };
    popups->popups.clear();
    click(RECP_START);

    // What the sensor sends for this colour, by its own measurement.
    uint8_t sent[frame::kBytes];
    sim->sensor.measureFrame(sent);
    const std::vector<long> expected = {
        frame::getWord(sent, 2), frame::getWord(sent, 3),           frame::getWord(sent, 4),
        frame::getWord(sent, 5), frame::getWord(sent, 6),           frame::getWord(sent, 7),
        frame::getWord(sent, 8), int16_t(frame::getWord(sent, 15)), frame::getWord(sent, 12)};
    EXPECT_EQ(dataRequests, 4);  // the doubtful answer counts for nothing
    const QStringList lines = recordLines(path);
    ASSERT_EQ(lines.size(), 4);
    for (const QString& line : lines.mid(1)) EXPECT_EQ(lineValues(line), expected);
    ASSERT_FALSE(popups->popups.empty());
    EXPECT_EQ(popups->popups.back().text,
              "File has been saved!\n\nFRAMES REJECTED: 1 (damaged frames from the sensor, not in "
              "the file).");
}

// The frame count of an endless recording starts at 0, also when no frame is ever stored.
TEST_P(RecorderTest, EndlessRecordingCountsFromZero) {
    chooseNewFile("rec.dat");
    pick(RECP_MODE, kRecTimedEndless);
    test::typeNumber(RECP_INTERVAL, 0);
    ui::setValue(RECP_FRAMES, 7.0);             // what an earlier recording left
    ASSERT_TRUE(sim->fault("corrupt 5 3 77"));  // every answer is rejected
    int requests = 0;
    log().clear();
    log().onRequest = [&](const Request&) {
        if (++requests == 3) QTimer::singleShot(0, [] { click(RECP_STOP); });
    };
    click(RECP_START);
    EXPECT_GE(requests, 3);
    EXPECT_EQ(ui::value(RECP_FRAMES), 0.0);
}

// Lines that cannot be written are counted and reported at the end, not called saved: here
// the folder goes away after the first line.
TEST_P(RecorderTest, LinesLostToAVanishedFolderAreReported) {
    QDir(dir()).mkdir("gone");
    const QString path = file("gone/rec.dat");
    popups->fileAnswers.push_back({ui::FileNew, path});
    click(RECP_SELECT_FILE);

    test::typeNumber(RECP_INTERVAL, 0);
    test::typeNumber(RECP_COUNT, 3);
    popups->popups.clear();
    int requests = 0;
    bool hadFirstLine = false;
    log().onRequest = [&](const Request& r) {
        if (wordOf(r, 1) != 5 || ++requests != 2) return;
        hadFirstLine = recordLines(path).size() == 2;
        QDir(file("gone")).removeRecursively();
    };
    click(RECP_START);
    EXPECT_TRUE(hadFirstLine);
    EXPECT_EQ(count("INFO!", "File has been saved!"), 0);
    const QString expected = "2 of 3 lines could not be written to the record file\n" + path +
                             "\n(No such file or directory).";
    EXPECT_EQ(count("ATTENTION!", expected.toUtf8().constData()), 1);
    EXPECT_FALSE(QFile::exists(path));
}

const char* kNoFrameYet =
    "No data frame has been received from the sensor since the connection was made:\nthe "
    "line was not recorded. Press GO to receive frames.";

TEST_P(RecorderTest, ManualLinesHoldTheLastFrameAndCountAcrossPresses) {
    const QString path = chooseNewFile("rec.dat");
    pick(RECP_MODE, kRecManual);
    // Nothing measured yet in this connection: there is no frame to record.
    popups->popups.clear();
    click(RECP_MANUAL);
    EXPECT_EQ(count("ATTENTION!", kNoFrameYet), 1);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ui::intValue(RECP_RECORDED), 0);
    EXPECT_EQ(otcrec, 0);
    EXPECT_FALSE(ui::isDimmed(RECP_MANUAL));
    takeOneFrame();
    std::fill(std::begin(rawbuf), std::end(rawbuf), 0.0);
    ui::setValue(DATAP_RED, 0);
    click(RECP_MANUAL);
    // The line goes to the file and the signal graphs; the data page's displays and strip
    // charts are the live loop's, which would add this frame a second time.
    EXPECT_EQ(ui::intValue(GRAPHP_RED), dataR);
    EXPECT_EQ(ui::intValue(DATAP_RED), 0);
    EXPECT_TRUE(std::all_of(std::begin(rawbuf), std::end(rawbuf), [](double v) { return v == 0; }));
    click(RECP_MANUAL);

    const QStringList lines = recordLines(path);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lineValues(lines[1]), frameValues());
    EXPECT_EQ(lineValues(lines[2]), frameValues());
    EXPECT_GT(dataR, 0);
    EXPECT_EQ(ui::intValue(RECP_RECORDED), 2);
    EXPECT_FALSE(ui::isDimmed(RECP_MANUAL));
    // Choosing the mode again starts a new series.
    pick(RECP_MODE, kRecTimedCount);
    pick(RECP_MODE, kRecManual);
    EXPECT_EQ(ui::intValue(RECP_RECORDED), 0);
    EXPECT_EQ(otcrec, 0);
}

// A new connection attempt may reach another sensor: the frame of the one before is not
// recorded as this one's.
TEST_P(RecorderTest, AManualLineNeedsAFrameOfThisConnection) {
    const QString path = chooseNewFile("rec.dat");
    pick(RECP_MODE, kRecManual);
    takeOneFrame();
    click(RECP_MANUAL);
    ASSERT_EQ(recordLines(path).size(), 2);

    TryToConnect();
    ShowChildPanelTab(5);
    popups->popups.clear();
    click(RECP_MANUAL);
    EXPECT_EQ(count("ATTENTION!", kNoFrameYet), 1);
    EXPECT_EQ(recordLines(path).size(), 2);
    EXPECT_EQ(ui::intValue(RECP_RECORDED), 1);
}

TEST_P(RecorderTest, ManualLineThatCannotBeWrittenSaysSoAtOnce) {
    pick(RECP_MODE, kRecManual);
    takeOneFrame();
    // Cancelled selection: no file is chosen.
    click(RECP_SELECT_FILE);
    popups->popups.clear();
    click(RECP_MANUAL);
    EXPECT_EQ(count("ATTENTION!",
                    "No record file is selected: the line was not written.\n"
                    "Choose a record file with SELECT FILE."),
              1);
    EXPECT_FALSE(QFile::exists(file("RecordFile.dat")));
}

// Leaving the page must not leave the sensor sending by itself.
TEST_P(RecorderTest, ClosingThePageSwitchesAutoSendOff) {
    log().clear();
    ui::panelWidget(recpanel)->close();
    ASSERT_TRUE(waitUntil([&] { return !log().requests().empty(); }, 3000));
    ASSERT_EQ(log().orders(), std::vector<int>{50});
    EXPECT_EQ(wordOf(log().requests()[0], 2), 0);
}

INSTANTIATE_TEST_SUITE_P(Links, RecorderTest, ::testing::Values(Transport::Tcp, Transport::Pty),
                         linkName);

}  // namespace
}  // namespace test

// The recorder page without a sensor: the controls of each mode, the recording time and
// the file selection's outcomes.
#include <QFile>

#include "common/globals.h"
#include "common/navigation.h"
#include "display/graph_panel.h"
#include "link/state.h"
#include "params/variables.h"
#include "recorder/recorder.h"
#include "support/app_fixture.h"
#include "support/operator_actions.h"
#include "support/scripted_responder.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

const QByteArray kHeader =
    "DATE\tTIME\tRED\tGREEN\tBLUE\tX s\tY i\tINT M\tCOLOR\tdelta C\tTEMP\t\r\n";

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

class RecordPage : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        std::snprintf(recFileName, sizeof recFileName, "%s",
                      file("RecordFile.dat").toLocal8Bit().constData());
        ui::setValue(RECP_FILE, recFileName);
        EndAcquisitionLoop();
    }
    test::ScriptedResponder popups;
};

TEST_F(RecordPage, EachModeShowsItsControls) {
    const int controls[] = {RECP_INTERVAL, RECP_COUNT,      RECP_DAYS,       RECP_HOURS,
                            RECP_MINUTES,  RECP_SECONDS,    RECP_TIME_FRAME, RECP_REMAINING,
                            RECP_RECORDED, RECP_FRAMES,     RECP_START,      RECP_STOP,
                            RECP_MANUAL,   RECP_TRIG_START, RECP_TRIG_STOP,  RECP_KEEP_GOING};
    // Shown per mode 0..3, in the order of `controls`.
    const char* shown[4] = {"1111111110110001", "1000000001110001", "0000000010001000",
                            "0000000001000110"};
    for (int mode : {1, 2, 3, 0}) {
        SCOPED_TRACE(mode);
        StartAcquisitionLoop();
        test::chooseValue(RECP_MODE, mode);
        EXPECT_EQ(poll, 0);  // a mode change ends a running loop
        for (size_t i = 0; i < std::size(controls); ++i)
            EXPECT_EQ(ui::isVisible(controls[i]), shown[mode][i] == '1') << "control " << i;
    }
    // Anything outside 0..3 leaves the page as it is: here a mix of shown and hidden that
    // no mode makes, kept whole through the page set-up of a ring holding such a value.
    for (int value : {4, -1, 255}) {
        SCOPED_TRACE(value);
        ui::insertItem(RECP_MODE, -1, "OTHER", value);
        ui::setValue(RECP_MODE, value);
        ASSERT_EQ(ui::intValue(RECP_MODE), value);
        for (size_t i = 0; i < std::size(controls); ++i) ui::setVisible(controls[i], i % 2 == 0);
        InitRecordPanel();
        for (size_t i = 0; i < std::size(controls); ++i)
            EXPECT_EQ(ui::isVisible(controls[i]), i % 2 == 0) << "control " << i;
        ui::deleteItems(RECP_MODE, ui::itemCount(RECP_MODE) - 1, 1);
    }
}

TEST_F(RecordPage, ChoosingAModeClearsTheGraphs) {
    graphcnt = 7;
    test::chooseValue(RECP_MODE, 1);
    EXPECT_EQ(graphcnt, 0);
    EXPECT_EQ(ui::plotCount(GRAPHP_GRAPH_RED), 0);
}

TEST_F(RecordPage, RecordingTimeCoversTheWholeRangeOfTheControls) {
    struct Case {
        int interval, count;
        double days;
        int hours, minutes, seconds;
    };
    const Case cases[] = {
        {10, 10000, 1, 3, 46, 40},
        {65535, 65535, 49708, 18, 3, 45},  // 4,294,836,225 s: beyond 32 bits signed
        {1, 59, 0, 0, 0, 59},
        {0, 100, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        test::typeNumber(RECP_INTERVAL, c.interval);
        test::typeNumber(RECP_COUNT, c.count);
        EXPECT_EQ(ui::value(RECP_DAYS), c.days);
        EXPECT_EQ(ui::intValue(RECP_HOURS), c.hours);
        EXPECT_EQ(ui::intValue(RECP_MINUTES), c.minutes);
        EXPECT_EQ(ui::intValue(RECP_SECONDS), c.seconds);
        EXPECT_EQ(ui::intValue(RECP_REMAINING), c.count);
        EXPECT_EQ(ui::intValue(RECP_RECORDED), 0);
        EXPECT_EQ(zeitint, c.interval);
        EXPECT_EQ(anzwerte, c.count);
    }
}

// The tab button prepares the page: values put in by the program show their time too.
TEST_F(RecordPage, TheTabButtonShowsTheRecordingTime) {
    ui::setValue(RECP_INTERVAL, 10);
    ui::setValue(RECP_COUNT, 10000);
    ui::setVisible(RECP_COUNT, false);
    test::click(MAINP_TAB_RECORDER);
    EXPECT_TRUE(ui::isPanelVisible(recpanel));
    EXPECT_TRUE(ui::isVisible(RECP_COUNT));
    EXPECT_EQ(ui::intValue(RECP_DAYS), 1);
    EXPECT_EQ(ui::intValue(RECP_MINUTES), 46);
}

TEST_F(RecordPage, FileSelectionOutcomes) {
    const QString before = QString::fromLocal8Bit(recFileName);
    const QString existing = file("old.dat");
    writeFile("old.dat", "kept line\r\n");

    // A new name: it becomes the record file; the file comes with the first line.
    const QString fresh = file("new.dat");
    popups.fileAnswers.push_back({ui::FileNew, fresh});
    test::click(RECP_SELECT_FILE);
    ASSERT_EQ(popups.popups.size(), 1u);
    EXPECT_EQ(popups.popups[0].kind, "file");
    EXPECT_EQ(popups.popups[0].title, "FILENAME!");
    EXPECT_EQ(popups.popups[0].text, "RecordFile.dat");
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(ui::text(RECP_FILE), fresh);
    EXPECT_EQ(QString::fromLocal8Bit(recFileName), fresh);

    // An existing file, declined: the former choice stays, the file is untouched.
    popups.popups.clear();
    popups.fileAnswers.push_back({ui::FileExisting, existing});
    popups.confirmAnswers.push_back(false);
    test::click(RECP_SELECT_FILE);
    EXPECT_EQ(
        popups.count("ATTENTION!", "File already exist! \nDo you want to select existing file?"),
        1);
    EXPECT_EQ(contents(existing), "kept line\r\n");
    EXPECT_EQ(ui::text(RECP_FILE), fresh);
    EXPECT_EQ(QString::fromLocal8Bit(recFileName), fresh);

    // An existing file, accepted: it keeps its lines; the recordings to come follow them.
    popups.popups.clear();
    popups.fileAnswers.push_back({ui::FileExisting, existing});
    test::click(RECP_SELECT_FILE);
    const QString warn36 = " Make sure, that the file is not opened by any other program." +
                           QString(36, ' ') + "\n Otherwise it can not be saved.";
    EXPECT_EQ(popups.count("ATTENTION!", warn36.toUtf8().constData()), 1);
    EXPECT_EQ(contents(existing), "kept line\r\n");
    EXPECT_EQ(ui::text(RECP_FILE), existing);

    // Cancelled: no file is chosen any more, so a line goes nowhere.
    popups.popups.clear();
    test::click(RECP_SELECT_FILE);
    EXPECT_EQ(popups.count("ATTENTION!", "No filename was choosen! \nRecording will not be done! "),
              1);
    EXPECT_EQ(recFileName[0], '\0');
    EXPECT_EQ(ui::text(RECP_FILE), "");  // the page shows that no file is chosen
    lostLines = 0;
    EXPECT_FALSE(ToFile());
    EXPECT_EQ(lostLines, 1u);
    EXPECT_EQ(contents(existing), "kept line\r\n");
    EXPECT_FALSE(QFile::exists(before));
}

// Whatever an existing file holds stays, byte for byte; the header of the next line starts
// a line of its own after it, also behind a last line another program left without its end.
TEST_F(RecordPage, AnExistingFileKeepsEverythingAndTheNextHeaderStartsOnANewLine) {
    struct Case {
        QByteArray before, after;
    };
    const QByteArray line = "03-02-2026\t10:00:00\t1\t2\t3\t4\t5\t6\t7\t-1\t31\r\n";
    const Case cases[] = {
        {"", kHeader},
        {kHeader + line, kHeader + line + kHeader},
        {"no line end", "no line end\r\n" + kHeader},
        {"unix line\n", "unix line\n" + kHeader},
    };
    dataR = 901;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        writeFile("old.dat", c.before);
        popups.fileAnswers.push_back({ui::FileExisting, file("old.dat")});
        test::click(RECP_SELECT_FILE);
        EXPECT_EQ(contents(file("old.dat")), c.before);
        ASSERT_TRUE(ToFile());
        const QByteArray now = contents(file("old.dat"));
        ASSERT_TRUE(now.startsWith(c.after)) << now.toStdString();
        const QByteArray added = now.mid(c.after.size());
        EXPECT_TRUE(added.endsWith("\r\n") && added.count("\r\n") == 1) << added.toStdString();
        EXPECT_TRUE(added.contains("\t901\t0\t")) << added.toStdString();
    }
    dataR = 0;
}

// A file that lines cannot reach is said at once, naming the file.
TEST_F(RecordPage, UnwritableNewFileIsReported) {
    const QString path = file("no/such/folder/rec.dat");
    popups.fileAnswers.push_back({ui::FileNew, path});
    test::click(RECP_SELECT_FILE);
    const QString text = "Lines cannot be written to the record file\n" + path +
                         "\n(No such file or directory).\nChoose another record file with SELECT "
                         "FILE.";
    EXPECT_EQ(popups.count("ATTENTION!", text.toUtf8().constData()), 1);
}

}  // namespace

// The viewer on a file the recorder wrote against the simulated sensor: the cursor reads
// out the file's lines at any zoom, a replay puts the lines on the data page one after the
// other without any exchange with the sensor, and the exported lines and picture read back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/wait_until.h"
#include "viewer_fixture.h"

using namespace velmora;

namespace test {
namespace {

TEST_P(ViewerTest, CursorShowsTheFileLineUnderThePointerWholeAndZoomedIn) {
    RecordViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->fileText().startsWith(QString("rec.dat: %1 lines, %2 recorded values in 1 "
                                                 "recording.")
                                             .arg(kLines + 1)
                                             .arg(kLines)))
        << v->fileText().toStdString();
    EXPECT_EQ(v->cursorText(), expectedCursor(0)) << "the cursor starts on the first line";

    for (int i : {0, 7, 39, 40, 41, kLines - 1}) {
        clickChartsAtLine(v, i);
        EXPECT_EQ(v->cursorText(), expectedCursor(i)) << "whole file, line " << i;
    }
    // Four wheel steps in around line 40, the first of the next colour patch.
    StripView* view = v->view();
    const double spanBefore = view->viewLast() - view->viewFirst();
    for (int k = 0; k < 4; ++k) {
        const QPointF at(view->pixelOfRow(40), 40);
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    EXPECT_LT(view->viewLast() - view->viewFirst(), spanBefore * 0.5);
    EXPECT_LE(view->viewFirst(), 40);
    EXPECT_GE(view->viewLast(), 40);
    view->replot(QCustomPlot::rpImmediateRefresh);
    for (int i : {38, 40, 42}) {
        clickChartsAtLine(v, i);
        EXPECT_EQ(v->cursorText(), expectedCursor(i)) << "zoomed in, line " << i;
    }
    // The arrow keys step line by line; Home shows the whole file again.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(v->cursorText(), expectedCursor(43));
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_LT(view->viewFirst(), 0.0);
    EXPECT_GT(view->viewLast(), kLines - 1.0);
    // A drag pans without moving the cursor; a right click shows the help text.
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(view->pixelOfRow(10), 40));
    ASSERT_EQ(popups->popups.size(), 1u);
    EXPECT_EQ(popups->popups[0].text, QString(StripView::helpText()));
    EXPECT_EQ(v->cursorText(), expectedCursor(43));
}

// Every control of the viewer answers a right click with its help text, and only with it.
TEST_P(ViewerTest, EveryControlShowsItsHelpOnARightClick) {
    RecordViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    const QString cursorBefore = v->cursorText();
    int checked = 0;
    for (QWidget* w : v->findChildren<QWidget*>()) {
        if (!w->objectName().startsWith("VIEWER_")) continue;
        popups->popups.clear();
        QTest::mouseClick(w, Qt::RightButton, {}, w->rect().center());
        ASSERT_EQ(popups->popups.size(), 1u) << w->objectName().toStdString();
        EXPECT_EQ(popups->popups[0].title, "INFO!");
        EXPECT_GT(popups->popups[0].text.size(), 10);
        ++checked;
    }
    EXPECT_GE(checked, 16);
    EXPECT_EQ(v->cursorText(), cursorBefore);
    EXPECT_FALSE(v->replay().running());
}

// Marks lines 10 to 16 and steps through 10 to 14 by STEP, reading the data page after each,
// then STOP; GO is pressed meanwhile and does nothing.
TEST_P(ViewerTest, ReplayPutsTheLinesOnTheDataPageInOrderWithoutTheSensor) {
    RecordViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    pick(DATAP_SOURCE, 1);  // the X/Y graph
    v->view()->setCursorRow(10);
    press(button(v, "VIEWER_MARK_START"));
    v->view()->setCursorRow(16);
    press(button(v, "VIEWER_MARK_END"));

    struct Seen {
        size_t row;
        std::vector<long> values;
        double x, y;
        QString status;
    };
    std::vector<Seen> seen;
    bool goTried = false;
    const double deadline = ui::timer() + 30;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        Replay& r = v->replay();
        if (!r.running()) return;
        if (ui::timer() > deadline) return press(button(v, "VIEWER_STOP"));
        if (!seen.empty() && seen.back().row == r.row()) return;  // the step is not shown yet
        Seen s{r.row(),
               {long(ui::value(DATAP_RED)), long(ui::value(DATAP_GREEN)),
                long(ui::value(DATAP_BLUE)), long(ui::value(DATAP_X)), long(ui::value(DATAP_Y)),
                long(ui::value(DATAP_INT)), long(ui::value(DATAP_COLNO)),
                long(ui::value(DATAP_DELTAC)), long(ui::value(DATAP_TEMP))},
               0,
               0,
               ui::text(DATAP_STATUS)};
        ui::cursorPosition(DATAP_GRAPH_XY, &s.x, &s.y);
        seen.push_back(s);
        if (!goTried) {
            goTried = true;
            click(MAINP_GO);  // dimmed: nothing happens, no request goes out
        }
        press(button(v, seen.size() < 5 ? "VIEWER_STEP" : "VIEWER_STOP"));
    });
    driver.start(5);
    const QString statusBefore = ui::text(DATAP_STATUS);
    press(button(v, "VIEWER_STEP"));  // starts the replay held at its first line
    driver.stop();

    ASSERT_EQ(seen.size(), 5u);
    for (size_t k = 0; k < seen.size(); ++k) {
        const int line = 10 + int(k);
        EXPECT_EQ(seen[k].row, size_t(line));
        EXPECT_EQ(seen[k].values, lineValues(lines[line + 1])) << "line " << line;
        EXPECT_EQ(seen[k].x, fields(line)[5].toDouble());
        EXPECT_EQ(seen[k].y, fields(line)[6].toDouble());
        EXPECT_TRUE(seen[k].status.contains("REPLAY OF FILE rec.dat"))
            << seen[k].status.toStdString();
    }
    EXPECT_TRUE(log().requests().empty()) << "the sensor heard nothing during the replay";
    EXPECT_EQ(poll, 0);
    EXPECT_FALSE(v->replay().running());
    EXPECT_EQ(v->replay().row(), 14u) << "STOP ended it where it stood";
    EXPECT_EQ(long(ui::value(DATAP_RED)), lineValues(lines[kLines])[0])
        << "the sensor's last frame, shown again";
    EXPECT_EQ(ui::text(DATAP_STATUS), statusBefore);
    EXPECT_TRUE(ui::isDimmed(DATAP_RED)) << "the page says its values are not the sensor's";
    EXPECT_FALSE(ui::isDimmed(MAINP_GO)) << "GO works again";
}

TEST_P(ViewerTest, ReplayAsFastAsDrawnEndsOnTheLastLineAndRefusesWhileGoRuns) {
    RecordViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    v->findChild<QComboBox*>("VIEWER_SPEED")->setCurrentIndex(Replay::AsFastAsDrawn);
    press(button(v, "VIEWER_PLAY"));  // returns when the last line is shown
    EXPECT_EQ(v->replay().row(), size_t(kLines - 1));
    const std::vector<long> last = lineValues(lines[kLines]);
    EXPECT_EQ(long(ui::value(DATAP_RED)), last[0]);
    EXPECT_EQ(long(ui::value(DATAP_TEMP)), last[8]);
    EXPECT_TRUE(log().requests().empty());
    EXPECT_EQ(v->view()->cursorRow(), size_t(kLines - 1)) << "the cursor shows where it ended";

    // With GO running, PLAY is refused and the live loop goes on.
    bool refused = false, acted = false;
    const double deadline = ui::timer() + 30;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (acted || (poll != 1 && ui::timer() < deadline)) return;  // GO's loop not yet running
        acted = true;
        press(button(v, "VIEWER_PLAY"));
        refused = !v->replay().running() &&
                  popups->count("ATTENTION!",
                                "The sensor is busy with another operation.\nTry again when it "
                                "has ended.") == 1;
        click(MAINP_STOP);
    });
    driver.start(5);
    click(MAINP_GO);
    driver.stop();
    EXPECT_TRUE(refused);
}

TEST_P(ViewerTest, MarkedLinesExportAsCsvAndTheViewAsAPicture) {
    RecordViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    v->view()->setCursorRow(45);  // marks in either order
    press(button(v, "VIEWER_MARK_START"));
    v->view()->setCursorRow(38);
    press(button(v, "VIEWER_MARK_END"));

    const QString csv = file("lines.csv");
    popups->fileAnswers.push_back({ui::FileNew, csv});
    press(button(v, "VIEWER_EXPORT_CSV"));
    const QStringList out = recordLines(csv);
    ASSERT_EQ(out.size(), 1 + 8);
    EXPECT_EQ(out[0], "LINE,DATE,TIME,RED,GREEN,BLUE,X s,Y i,INT M,COLOR,delta C,TEMP");
    for (int k = 0; k < 8; ++k) {
        const int i = 38 + k;
        EXPECT_EQ(out[1 + k], QString::number(i + 2) + "," + fields(i).join(','));
    }

    // An existing file is replaced only when the operator says so.
    popups->fileAnswers.push_back({ui::FileExisting, csv});
    popups->confirmAnswers.push_back(false);
    press(button(v, "VIEWER_CLEAR_MARKS"));
    press(button(v, "VIEWER_EXPORT_CSV"));
    EXPECT_EQ(recordLines(csv).size(), 1 + 8);
    popups->fileAnswers.push_back({ui::FileExisting, csv});
    press(button(v, "VIEWER_EXPORT_CSV"));
    EXPECT_EQ(recordLines(csv).size(), 1 + kLines) << "no marks: every line";

    const QString png = file("view.png");
    v->findChild<QComboBox*>("VIEWER_PNG_SIZE")->setCurrentIndex(2);  // 1920 x 1080
    popups->fileAnswers.push_back({ui::FileNew, png});
    press(button(v, "VIEWER_EXPORT_PNG"));
    QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(1920, 1080));
    // The red trace is in it.
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_GT(red, 50);

    v->findChild<QComboBox*>("VIEWER_PNG_SIZE")->setCurrentIndex(0);
    popups->fileAnswers.push_back({ui::FileExisting, png});
    press(button(v, "VIEWER_EXPORT_PNG"));
    EXPECT_EQ(QImage(png).size(), v->view()->size());
}

TEST_P(ViewerTest, TheRecorderPageOpensTheViewerOnItsFileAndSaysWhatItCouldNotRead) {
    // A line the viewer cannot read, as another program might have left it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("03-07-2026\t09:05:0x\t1\t2\t3\t4\t5\t6\t7\t8\t9\r\n");
    f.close();
    click(RECP_VIEW_FILE);
    RecordViewer* v = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<RecordViewer*>(w)) v = r;
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    ASSERT_TRUE(v->waitForRead(60000));
    EXPECT_EQ(v->table().size(), size_t(kLines));
    EXPECT_TRUE(v->fileText().endsWith(QString(" 1 line could not be read and is left out; the "
                                               "first is line %1.")
                                           .arg(kLines + 2)))
        << v->fileText().toStdString();

    // A file that is not there opens no window and says so.
    std::snprintf(recFileName, sizeof recFileName, "%s",
                  file("none.dat").toLocal8Bit().constData());
    popups->popups.clear();
    click(RECP_VIEW_FILE);
    ASSERT_EQ(popups->popups.size(), 1u);
    EXPECT_EQ(popups->popups[0].title, "ATTENTION!");
    EXPECT_TRUE(popups->popups[0].text.startsWith("The record file cannot be read:\n"));
    int viewers = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        viewers += qobject_cast<RecordViewer*>(w) != nullptr;
    EXPECT_EQ(viewers, 1);
}

// The viewer is a window with many parts: its place is kept as the operator closes it.
TEST_P(ViewerTest, TheViewersPlaceIsKeptAsTheOperatorClosesIt) {
    RecordViewer* v = OpenRecordViewer(path.toLocal8Bit().constData());
    ASSERT_NE(v, nullptr);
    v->setGeometry(60, 40, 1100, 760);
    v->hide();  // closed by the operator
    delete v;
    QFile place(QDir(QString::fromLocal8Bit(proj_dir)).filePath("RecordViewerWindow.cfg"));
    ASSERT_TRUE(place.open(QIODevice::ReadOnly));
    EXPECT_EQ(place.readAll(), "60 40 1100 760 0\n");
}

// A copy of the recorded file with 200 GB of a sparse file's zeros after its lines.
QString hugeCopy(const QString& from, const QString& to) {
    if (!QFile::copy(from, to)) return QString();
    return ::truncate(QFile::encodeName(to).constData(), 200LL << 30) == 0 ? to : QString();
}

// The file is read in the background: the window answers meanwhile, and CANCEL keeps the
// lines read so far and says which part of the file they are.
TEST_P(ViewerTest, AHugeFileIsReadInTheBackgroundUntilCancel) {
    const QString huge = hugeCopy(path, file("huge.dat"));
    ASSERT_FALSE(huge.isEmpty());
    RecordViewer* v = OpenRecordViewer(QFile::encodeName(huge).constData());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->reading());
    auto* bar = v->findChild<QProgressBar*>("VIEWER_PROGRESS");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(button(v, "VIEWER_OPEN")->isEnabled());
    test::waitUntil([&] { return bar->value() != 0 || !v->reading(); }, 60000);
    ASSERT_TRUE(v->reading()) << "200 GB read in no time?";
    press(button(v, "VIEWER_CANCEL"));
    ASSERT_TRUE(v->waitForRead(60000));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(v->table().size(), size_t(kLines));
    EXPECT_TRUE(
        v->fileText().contains(QString(" Read in part: lines 1 to %1, the first ").arg(kLines + 1)))
        << v->fileText().toStdString();
    EXPECT_TRUE(
        v->fileText().endsWith(" of 214,748,364,800 bytes; the reading was cancelled "
                               "(RELOAD reads on)."))
        << v->fileText().toStdString();
    EXPECT_TRUE(button(v, "VIEWER_RELOAD")->isEnabled());
}

// More lines than the memory allows (here a limit of 1,000): the lines before it, and why.
TEST_P(ViewerTest, AFileLargerThanTheMemoryIsReadInPartAndSaysSo) {
    const QString huge = hugeCopy(path, file("huge.dat"));
    ASSERT_FALSE(huge.isEmpty());
    auto* v = new RecordViewer;
    v->setLineLimit(1000);
    ASSERT_TRUE(v->open(huge));
    ASSERT_TRUE(v->waitForRead(60000));
    EXPECT_EQ(v->table().size(), size_t(kLines));
    EXPECT_TRUE(v->fileText().endsWith(
        " of 214,748,364,800 bytes; the memory the machine can spare holds no more lines."))
        << v->fileText().toStdString();
    delete v;
}

// Lines written after the file was read come in with RELOAD, after the ones before.
TEST_P(ViewerTest, ReloadReadsOnWhatWasWrittenSince) {
    RecordViewer* v = openViewer();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->table().size(), size_t(kLines));
    QStringList more = fields(kLines - 1);
    more[2] = "4321";  // red
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    for (int k = 0; k < 3; ++k) f.write((more.join('\t') + "\r\n").toUtf8());
    f.close();
    EXPECT_EQ(v->table().size(), size_t(kLines)) << "read before the lines came";
    press(button(v, "VIEWER_RELOAD"));
    ASSERT_TRUE(v->waitForRead(60000));
    ASSERT_EQ(v->table().size(), size_t(kLines + 3));
    EXPECT_EQ(v->table().r[kLines + 2], 4321u);
    EXPECT_EQ(v->table().line[kLines + 2], uint32_t(kLines + 4));
    EXPECT_TRUE(v->fileText().startsWith(QString("rec.dat: %1 lines, %2 recorded values in 1 "
                                                 "recording.")
                                             .arg(kLines + 4)
                                             .arg(kLines + 3)))
        << v->fileText().toStdString();
}

// VIEW FILE on a FIFO: refused at once with the file named, never waited on. Should the
// open wait after all, a writer comes after a deadline so that the test ends and says so.
TEST_P(ViewerTest, AFifoIsRefusedAtOnceNamingTheFile) {
    const QString fifo = file("fifo.dat");
    const QByteArray local = QFile::encodeName(fifo);
    ASSERT_EQ(::mkfifo(local.constData(), 0600), 0);
    std::mutex lock;
    std::condition_variable ended;
    bool over = false, released = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> hold(lock);
        if (ended.wait_for(hold, std::chrono::seconds(10), [&] { return over; })) return;
        released = true;  // the open waits: a writer lets it go on
        const int w = ::open(local.constData(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) ::close(w);
    });
    std::snprintf(recFileName, sizeof recFileName, "%s", local.constData());
    click(RECP_VIEW_FILE);
    {
        std::lock_guard<std::mutex> hold(lock);
        over = true;
    }
    ended.notify_all();
    watchdog.join();
    const bool inTime = !released;
    EXPECT_TRUE(inTime);
    ASSERT_EQ(popups->popups.size(), 1u);
    EXPECT_EQ(popups->popups[0].title, "ATTENTION!");
    EXPECT_EQ(popups->popups[0].text,
              "The record file cannot be read:\n" + fifo + ": not a regular file");
}

INSTANTIATE_TEST_SUITE_P(Tcp, ViewerTest, ::testing::Values(Transport::Tcp), linkName);

}  // namespace
}  // namespace test

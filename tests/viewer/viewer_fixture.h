// The viewer on a file the recorder wrote against the simulated sensor: the file of kLines
// lines, the viewer opened on it, its buttons pressed as the operator presses them.
#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "../recorder/recorder_fixture.h"
#include "viewer/strip_view.h"
#include "viewer/viewer_window.h"

namespace test {

inline constexpr int kLines = 60;  // past the scene's first colour change at measurement 40

inline void press(QPushButton* b) {
    if (b) QTest::mouseClick(b, Qt::LeftButton);
}

class ViewerTest : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        path = chooseNewFile("rec.dat");
        test::typeNumber(RECP_INTERVAL, 0);
        test::typeNumber(RECP_COUNT, kLines);
        click(RECP_START);  // returns when the recording has ended
        lines = recordLines(path);
        ASSERT_EQ(lines.size(), kLines + 1);  // the header and the data lines
        popups->popups.clear();
        log().clear();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<velmora::RecordViewer*>(w)) delete w;
        RecorderTest::TearDown();
    }
    velmora::RecordViewer* openViewer() {
        velmora::RecordViewer* v = velmora::OpenRecordViewer(path.toLocal8Bit().constData());
        if (v) {
            EXPECT_TRUE(v->waitForRead(60000));
            v->resize(1000, 700);
            v->view()->replot(QCustomPlot::rpImmediateRefresh);  // lays the charts out
        }
        return v;
    }
    QPushButton* button(velmora::RecordViewer* v, const char* name) {
        auto* b = v->findChild<QPushButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // The fields of data line `i` (0 = the first after the header) as the file holds them.
    QStringList fields(int i) const { return lines[i + 1].split('\t'); }
    // The cursor's read-out of data line `i`, made from the file's text.
    QString expectedCursor(int i) const {
        const QStringList f = fields(i);
        return QString(
                   "LINE %1   %2 %3   RED %4  GREEN %5  BLUE %6   X s %7  Y i %8  INT M %9   "
                   "COLOR %10   delta C %11   TEMP %12")
            .arg(i + 2)
            .arg(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8])
            .arg(f[9], f[10]);
    }
    void clickChartsAtLine(velmora::RecordViewer* v, double row) {
        velmora::StripView* view = v->view();
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->pixelOfRow(row), 40));
    }
    QString path;
    QStringList lines;
};

}  // namespace test

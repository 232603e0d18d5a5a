// Numeric displays and bars draw again only when what they show changes: the sensor's noise
// in digits a display does not show, or within a bar's pixel, costs no drawing. What they
// show is always the latest value. A strip chart repaints only its plot area for a new block,
// over a kept picture of the rest: what the screen shows is always exactly its whole picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>

#include "ui/plots.h"
#include "ui/widgets.h"

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Sends every posted event, the windows' paint requests included: what was asked is drawn.
void drawPending() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

struct Step {
    double value;
    bool drawn;
};

template <class Widget>
void expectDrawing(Widget& w, const std::vector<Step>& steps, Widget& fresh) {
    PaintCounter counter;
    w.installEventFilter(&counter);
    for (const Step& s : steps) {
        drawPending();
        const int before = counter.paints;
        w.setValue(s.value);
        drawPending();
        EXPECT_EQ(counter.paints > before, s.drawn) << "value " << s.value;
        EXPECT_EQ(w.value(), s.value);
    }
    fresh.setValue(steps.back().value);
    EXPECT_TRUE(w.grab().toImage() == fresh.grab().toImage())
        << "the picture is not that of the last value";
}

TEST(LiveWidgets, ADisplayDrawsWhenItsTextChanges) {
    QWidget window;
    window.resize(200, 100);
    ui::ValueDisplay display(&window, 1), fresh(&window, 1);
    display.setGeometry(10, 10, 80, 24);
    fresh.setGeometry(100, 10, 80, 24);
    window.show();
    expectDrawing(display,
                  {{1.01, true},     // "0.0" -> "1.0"
                   {1.04, false},    // still "1.0"
                   {1.26, true},     // "1.3"
                   {1.3, false},     // still "1.3"
                   {-1.3, true},     // "-1.3"
                   {-1.26, false}},  // still "-1.3"
                  fresh);
    display.clear();
    drawPending();
    display.setValue(-1.26);  // the same value, but shown again after no number
    EXPECT_TRUE(display.hasValue());
    EXPECT_TRUE(display.grab().toImage() == fresh.grab().toImage());
}

TEST(LiveWidgets, ABarDrawsWhenItsHeightChanges) {
    QWidget window;
    window.resize(200, 300);
    // 0..4095 on 205 pixels of bar (207 with the outline): one pixel is 20 counts.
    ui::BarWidget bar(&window, 0, 4095, 0xFF0000), fresh(&window, 0, 4095, 0xFF0000);
    bar.setGeometry(10, 10, 40, 207);
    fresh.setGeometry(60, 10, 40, 207);
    window.show();
    expectDrawing(
        bar, {{2000, true}, {2001, false}, {2006, false}, {2100, true}, {0, true}, {-5, false}},
        fresh);
}

// What the window shows of a widget: the screen's pixels (offscreen, the window's backing
// store), which keep whatever a paint did not cover.
QImage onScreen(QWidget& w) {
    const QPoint at = w.mapTo(w.window(), QPoint(0, 0));
    return w.screen()
        ->grabWindow(w.window()->winId(), at.x(), at.y(), w.width(), w.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST(LiveWidgets, AStripChartOnScreenIsAlwaysItsWholePicture) {
    QWidget window;
    window.resize(440, 300);
    const int colors[] = {0xFF0000, 0x00A000, 0x0000FF};
    ui::StripChartPlot chart(&window, "R/G/B", 3, colors);
    chart.setGeometry(10, 10, 420, 280);
    chart.setPointsPerScreen(50);
    window.show();
    drawPending();
    struct Blocks {
        double r, g, b;
        int count;
        bool drawEach;  // false: several blocks come between two paints, as in a paced loop
    };
    const Blocks blocks[] = {
        {1000, 2000, 3000, 60, true},  // calm: level traces across the chart
        {1003, 1996, 3004, 10, true},  // noise of a few counts
        {4000, 100, 2000, 3, true},    // a jump: the old traces must vanish everywhere
        {4000, 100, 2000, 20, false},  // calm again, painted now and then
        {500, 4090, 0, 1, true},       // a one-block spike
        {2000, 2000, 2000, 7, false},  // one level for all three
        {4096, 0, 2000, 5, true},      // both ends of the range
        {2000, 2010, 1990, 55, false},
    };
    int n = 0;
    for (const Blocks& b : blocks) {
        for (int i = 0; i < b.count; ++i) {
            const double values[] = {b.r, b.g, b.b};
            chart.plotBlock(values, 3);
            if (b.drawEach || ++n % 4 == 0) {
                drawPending();
                ASSERT_TRUE(onScreen(chart) ==
                            chart.grab().toImage().convertToFormat(QImage::Format_RGB32))
                    << "after a block of " << b.r << " " << b.g << " " << b.b;
            }
        }
    }
    drawPending();
    EXPECT_TRUE(onScreen(chart) == chart.grab().toImage().convertToFormat(QImage::Format_RGB32));
    double last[50];
    ASSERT_EQ(chart.traceValues(1, last, 50), 50);
    EXPECT_EQ(last[49], 2010);
}

}  // namespace

// Numeric displays and bars draw again only when what they show changes: the sensor's noise
// in digits a display does not show, or within a bar's pixel, costs no drawing. What they
// show is always the latest value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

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

}  // namespace

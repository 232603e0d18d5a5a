// Drawing in the rest of a live loop. Qt asks a window to paint with an UpdateRequest event
// posted to it; during a loop's event step an application-wide filter keeps those events
// back, and the rest sends them, after the graphs due have drawn their buffers.
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "ui/internal.h"
#include "ui/paint_pacer.h"
#include "ui/plots.h"
#include "ui/toolkit.h"

namespace ui {

namespace {

int g_loops = 0;                          // LiveDrawing objects alive
int g_holding = 0;                        // inside a loop's event step
std::vector<QPointer<QObject>> g_held;    // receivers whose paint waits for the rest
std::vector<QPointer<LivePlot>> g_plots;  // graphs whose buffers wait for the rest
PaintPacer g_pacer(1.0 / 60);

// The primary screen's refresh period, within what screens do.
double refreshInterval() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double hz = s ? s->refreshRate() : 60;
    return 1.0 / (hz >= 24 && hz <= 240 ? hz : 60);
}

class PaintHold : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        if (g_holding == 0 || e->type() != QEvent::UpdateRequest) return false;
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
        if (std::find(g_held.begin(), g_held.end(), receiver) == g_held.end())
            g_held.emplace_back(receiver);
        return true;
    }
};

// The lists keep their room from rest to rest: a frame allocates nothing here.
void drawHeld() {
    for (size_t i = 0; i < g_plots.size(); ++i)
        if (LivePlot* p = g_plots[i]) p->drawDue();
    g_plots.clear();
    for (size_t i = 0; i < g_held.size(); ++i) {
        if (QObject* r = g_held[i]) {
            QEvent update(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(r, &update);
        }
    }
    g_held.clear();
    // Windows that only the graphs changed asked just now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

}  // namespace

LiveDrawing::LiveDrawing() {
    // One filter for the application, which owns it and ends it with itself.
    static QPointer<PaintHold> filter;
    if (!filter) {
        filter = new PaintHold;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    if (g_loops++ == 0) g_pacer = PaintPacer(refreshInterval());
}

LiveDrawing::~LiveDrawing() {
    if (--g_loops > 0) return;
    drawHeld();
}

bool drawingWaitsForRest() { return g_loops > 0; }

void drawAtRest(LivePlot* plot) {
    if (std::find(g_plots.begin(), g_plots.end(), plot) == g_plots.end())
        g_plots.emplace_back(plot);
}

void processEventsHoldingPaints() {
    ++g_holding;
    processEvents();
    --g_holding;
}

void restDrawing(double seconds) {
    const double start = timer();
    if (g_pacer.due(start)) drawHeld();
    sleepSeconds(seconds - (timer() - start));
}

}  // namespace ui

// Event processing that blocks instead of spinning, and the monotonic seconds timer.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include "ui/toolkit.h"

namespace ui {

namespace {
QElapsedTimer& clock() {
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}
}  // namespace

void processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void waitForEvents(double maxSeconds) {
    // A single-shot timer bounds the wait; any event (socket data, input, timers) ends it.
    static QTimer* wake = [] {
        auto* t = new QTimer;
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t, &QTimer::timeout, [] {});
        return t;
    }();
    QCoreApplication::sendPostedEvents();
    int ms = maxSeconds <= 0 ? 0 : int(maxSeconds * 1000.0 + 0.999);
    if (ms <= 0) {
        processEvents();
        return;
    }
    wake->start(ms);
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        d->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake->stop();
}

double timer() { return double(clock().nsecsElapsed()) / 1e9; }

void sleepSeconds(double seconds) {
    if (seconds > 0) QThread::usleep((unsigned long)(seconds * 1e6));
}

void setWaitCursor(bool on) {
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

}  // namespace ui

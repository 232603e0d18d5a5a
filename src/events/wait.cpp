// ---- event processing that blocks instead of spinning, the monotonic clock ----------------
#include "events/wait.h"

#include <sys/prctl.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cerrno>
#include <ctime>

namespace events {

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

void pauseProcessingEvents(double seconds) {
    const double end = timer() + seconds;
    for (;;) {
        processEvents();
        const double left = end - timer();
        if (left <= 0) break;
        waitForEvents(left + kWakeSlack);
    }
}

void sleepSeconds(double seconds) {
    if (seconds <= 0) return;
    // The pauses are short and part of the sensor's pacing: ask the kernel not to stretch
    // them by its default timer slack (50 us a wake-up).
    static const bool precise = [] { return prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0; }();
    (void)precise;
    timespec ts;
    ts.tv_sec = time_t(seconds);
    ts.tv_nsec = long((seconds - double(ts.tv_sec)) * 1e9);
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace events

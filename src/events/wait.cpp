// ---- event processing that blocks instead of spinning, the monotonic clock ----------------
#include "events/wait.h"

#include <sys/prctl.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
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

namespace {
bool g_endRequested = false;
}  // namespace

void requestEnd() { g_endRequested = true; }
bool endRequested() { return g_endRequested; }

namespace {

// How late a sleep's wake-up comes, tracked as a low quantile of the recent ones: a later
// wake-up moves the estimate up by a fifth of a step, a sooner one down by four fifths, so
// about one wake-up in five comes before it and waits out the difference on the clock
// (a microsecond or two on average). Bounded, so that a slow spell of the machine never
// turns a pause into spinning.
constexpr double kLateStep = 5e-6, kLateQuantile = 0.2, kMaxEarly = 300e-6;
thread_local double t_wakeLate = 0;  // seconds

void noteWakeUp(double late) {
    t_wakeLate += late > t_wakeLate ? kLateStep * kLateQuantile : -kLateStep * (1 - kLateQuantile);
    t_wakeLate = std::clamp(t_wakeLate, 0.0, kMaxEarly);
}

}  // namespace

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
    // Even so a sleeping thread wakes tens of microseconds late, more on a virtual machine,
    // and every frame of the live loop pays it. So the sleep ends a little early, by a
    // lateness that four wake-ups in five lately exceeded, and the clock is watched for the
    // rest: the pause never ends before its time and seldom much after it.
    const double start = timer(), end = start + seconds;
    const double early = std::min(t_wakeLate, seconds);
    if (seconds - early > 0) {
        const double asleep = seconds - early;
        timespec ts;
        ts.tv_sec = time_t(asleep);
        ts.tv_nsec = long((asleep - double(ts.tv_sec)) * 1e9);
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
        noteWakeUp(timer() - start - asleep);
    }
    while (timer() < end) {
    }
}

}  // namespace events

#include "app/signal_end.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <csignal>

#include "app/shell_callbacks.h"
#include "events/wait.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &c, 1);
}

}  // namespace

void EndOnSignals(QObject& owner) {
    if (::pipe(signalPipe) != 0) return;
    auto* note = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &owner);
    QObject::connect(note, &QSocketNotifier::activated, [] {
        char drop[16];
        [[maybe_unused]] ssize_t n = ::read(signalPipe[0], drop, sizeof drop);
        events::requestEnd();  // a wait for the sensor ends at its next look
        ui::endPopups();
        if (ui::mainWindowHandle() > 0)
            CBF_MAINP(0, ui::EventClose);
        else
            QCoreApplication::quit();  // the viewer alone (--view): no main window
    });
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::signal(sig, onSignal);
}

}  // namespace velmora

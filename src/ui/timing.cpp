// Event processing, the seconds timer (both from events/) and the wait cursor.
#include <QApplication>
#include <QCursor>

#include "events/wait.h"
#include "ui/toolkit.h"

namespace ui {

void processEvents() { events::processEvents(); }
void waitForEvents(double maxSeconds) { events::waitForEvents(maxSeconds); }
double timer() { return events::timer(); }
void sleepSeconds(double seconds) { events::sleepSeconds(seconds); }

void setWaitCursor(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace ui

// Start-up probe: builds either the program's window or an empty window, waits until the
// window system has it on screen, then prints the wall-clock time of that moment (ns since
// the epoch) and the peak resident memory, and exits. The program's window is on screen
// before its start-up steps run (as in the program); the memory is taken after them.
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <ctime>

#ifdef VELMORA_PROBE
#include "app/startup.h"
#include "common/globals.h"
#include "ui/toolkit.h"

using namespace velmora;
#endif

namespace {
long peakRssKb() {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0) kb = atol(line + 6);
    fclose(f);
    return kb;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#ifdef VELMORA_PROBE
    if (LoadPanels() < 0) return 1;
    QWidget* w = ui::panelWidget(mainpanel);
#else
    QWidget window;
    window.resize(940, 716);
    window.setWindowTitle("Velmora V3.2");
    window.show();
    QWidget* w = &window;
#endif
    while (!(w->windowHandle() && w->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
#ifdef VELMORA_PROBE
    InitAll();  // the rest of start-up, for the memory figure
#endif
    printf("%lld %ld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec, peakRssKb());
    return 0;
}

// Pictures of the recorder page in its four modes, taken from the program's own routines
// against a running sensor (or velmora-sim): the recording time at its largest, an endless
// recording of a hundred frames with its graphs, the manual and the triggered page.
// Usage (under X):  recorder_screens <output-folder> <sensor TCP port>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "app/startup.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "display/graph_panel.h"
#include "link/state.h"
#include "recorder/recorder.h"
#include "screen_session.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

void save(QWidget* w, const QString& dir, const QString& name) { tools::SaveWidget(w, dir, name); }

void showMode(int mode) {
    ui::setValue(RECP_MODE, mode);
    InitRecordPanel();
    ShowChildPanelTab(5);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    if (!tools::StartAgainstSensor(dir, argv[2])) return 4;
    QWidget* main = ui::panelWidget(mainpanel);

    showMode(kRecTimedCount);
    ui::setValue(RECP_INTERVAL, 65535);
    ui::setValue(RECP_COUNT, 65535);
    CalcRecTime();
    save(main, out, "recorder-timed");

    showMode(kRecTimedEndless);
    ui::setValue(RECP_INTERVAL, 0);
    ShowChildPanelDisp(2);
    InitPanelGraph();
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (ui::value(RECP_FRAMES) >= 100) EndAcquisitionLoop();
    });
    stop.start(5);
    RecordFrame();
    stop.stop();
    save(main, out, "recorder-endless");

    ShowChildPanelDisp(1);
    showMode(kRecManual);
    save(main, out, "recorder-manual");
    showMode(kRecTriggered);
    save(main, out, "recorder-triggered");
    Shutdown();
    return 0;
}

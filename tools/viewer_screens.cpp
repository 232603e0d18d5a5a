// Pictures of the record-file viewer, taken from the program's own routines against a
// running sensor (or velmora-sim): a recording of 300 frames, the viewer on the whole file,
// zoomed to a colour change with the cursor and the marks, and a replay on the data page.
// Usage (under X):  viewer_screens <output-folder> <sensor TCP port>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "app/startup.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "link/state.h"
#include "params/visibility.h"
#include "recorder/recorder.h"
#include "screen_session.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"
#include "viewer/replay.h"
#include "viewer/strip_view.h"
#include "viewer/viewer_window.h"

using namespace velmora;

namespace {

struct ReplayShot {
    Replay* replay;
    QWidget* main;
    QString out;
};

void shotAt(void* context, size_t row) {
    auto* s = static_cast<ReplayShot*>(context);
    if (row < 130) return;
    tools::SaveWidget(s->main, s->out, "viewer-replay");
    s->replay->stop();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    if (!tools::StartAgainstSensor(dir, argv[2])) return 4;
    QWidget* main = ui::panelWidget(mainpanel);

    // 300 frames, one after the other: the scene changes colour every 50.
    std::snprintf(recFileName, sizeof recFileName, "%s",
                  dir.filePath("RecordFile.dat").toLocal8Bit().constData());
    HeaderBeforeNextLine();
    ui::setValue(RECP_MODE, kRecTimedEndless);
    ui::setValue(RECP_INTERVAL, 0);
    InitRecordPanel();
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (ui::value(RECP_FRAMES) >= 300) EndAcquisitionLoop();
    });
    stop.start(5);
    RecordFrame();
    stop.stop();

    RecordViewer* v = OpenRecordViewer(recFileName);
    if (!v || !v->waitForRead(600000)) return 5;
    v->resize(1000, 700);
    tools::SaveWidget(v, out, "viewer-whole");

    StripView* view = v->view();
    view->setView(20, 110);
    view->setCursorRow(90);
    tools::SaveWidget(v, out, "viewer-zoom");

    // A replay of lines 100 to 160 through the data page, pictured at line 130.
    ShowChildPanelTab(5);
    ui::setValue(DATAP_SOURCE, 1);
    DispVis();
    Replay replay;
    replay.setSpeed(Replay::AsFastAsDrawn);
    ReplayShot shot{&replay, main, out};
    replay.run(v->table(), 100, 160, "RecordFile.dat", shotAt, &shot);

    delete v;
    Shutdown();
    return 0;
}

// Pictures of the two teach assistants, taken from the program's own routines against a
// running sensor (or velmora-sim): the mean-value teach after 20 captures, and the
// recorded-value teach after 4000 frames of the scene with the cursors on one entry.
// Usage (under X):  assist_screens <output-folder> <sensor TCP port>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "app/startup.h"
#include "assist/teach_assist.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "display/live.h"
#include "link/exchange.h"
#include "link/request.h"
#include "link/state.h"
#include "params/modes.h"
#include "params/variables.h"
#include "screen_session.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString out = tools::PictureFolder(argv[1]);
    QTemporaryDir dir;
    if (!tools::StartAgainstSensor(dir, argv[2])) return 5;
    QWidget* main = ui::panelWidget(mainpanel);

    // Twenty captures of one patch of the scene (each is held for 40 frames).
    ShowChildPanelDisp(3);
    InitTeachPanel();
    for (int k = 0; k < 20; ++k) {
        if (!tools::DecodeFrame()) return 6;
        SetPanelData();
        CaptureFrame();
    }
    tools::SaveWidget(main, out, "teach-mean");

    ShowChildPanelDisp(4);
    InitTeachPanel();
    for (int g : {TEACHP2_GRAPHXY, TEACHP2_GRAPHXINT, TEACHP2_GRAPHYINT})
        ui::reservePoints(g, kTP2Entries);
    for (int k = 0; k < 4000; ++k) {
        if (!tools::DecodeFrame()) return 7;
        SetTP2Data();
        if (k % 200 == 0) QCoreApplication::processEvents();
    }
    ui::dragCursorTo(TEACHP2_GRAPHXY, xyibuf[1234][0], xyibuf[1234][1]);
    tools::SaveWidget(main, out, "teach-record");
    Shutdown();
    return 0;
}

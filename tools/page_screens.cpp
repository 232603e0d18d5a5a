// Pictures of every page and window, taken from the program's own routines against a running
// sensor (or velmora-sim), to see that each shows its labels, fields, bars and graphs whole:
// the eight settings pages and the four display pages of the main window, the two big
// displays, the 3-sides view and the password pop-up. The status shows the sensor's
// identification, the displays and charts the values of live frames. Run it once more with
// QT_SCALE_FACTOR=2 for the pictures at 200 %. With "max", the main window and the big windows
// are maximised on the screen first, and the pictures' names start with "big-".
// Usage (under X):  page_screens <output-folder> <sensor TCP port> [name-suffix] [max]
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "assist/teach_assist.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "display/graph_panel.h"
#include "display/graphs.h"
#include "display/live.h"
#include "link/connect.h"
#include "link/exchange.h"
#include "link/request.h"
#include "link/state.h"
#include "params/modes.h"
#include "params/variables.h"
#include "params/visibility.h"
#include "screen_session.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

QString g_out, g_suffix, g_prefix;
bool g_max = false;

void save(QWidget* w, const QString& name) {
    tools::SaveWidget(w, g_out, g_prefix + name + g_suffix);
}

// Maximised as the window manager does it; without one (a bare X server) the window is
// given the screen's free area.
void maximise(int panel) {
    if (!g_max) return;
    QWidget* w = ui::panelWidget(panel);
    w->showMaximized();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    const QRect area = w->screen()->availableGeometry();
    if (w->size() != area.size()) w->setGeometry(area);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    g_out = tools::PictureFolder(argv[1]);
    g_suffix = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    g_max = argc > 4 && QByteArray(argv[4]) == "max";
    if (g_max) g_prefix = "big-";
    QTemporaryDir dir;
    if (!tools::StartAgainstSensor(dir, argv[2])) return 5;  // the status shows the sensor's id
    QWidget* main = ui::panelWidget(mainpanel);
    maximise(mainpanel);

    // The fullest data page: trigger lamp and group display shown, a sensor name typed.
    ui::setValue(PARAP1_TRIGGER, 1);
    InitTrigger();
    ui::setValue(PARAP2_COLORGROUPS, 1);
    InitColorGroups();
    ui::setValue(COLBIGP_ID, "LINE 3 CAP SENSOR");
    ui::setValue(GRPBIGP_ID, "LINE 3 CAP SENSOR");
    ShowChildPanelDisp(1);
    InitGraphs();
    if (!tools::LiveFrames(150)) return 6;

    const char* tabs[] = {"interface", "para1", "teachtable", "para2",
                          "recorder",  "calib", "tableattr",  "offsets"};
    for (int t = 1; t <= 8; ++t) {
        ShowChildPanelTab(t);
        save(main, QString("tab%1-%2").arg(t).arg(tabs[t - 1]));
    }
    ShowChildPanelTab(2);

    for (int s = 0; s <= 3; ++s) {
        ui::setValue(DATAP_SOURCE, s);
        DispVis();
        if (!tools::LiveFrames(20)) return 6;
        save(main, QString("disp1-data-source-%1").arg(s));
    }
    ui::setValue(DATAP_SOURCE, 0);
    DispVis();

    ShowChildPanelDisp(2);
    InitPanelGraph();
    if (!tools::LiveFrames(150)) return 6;
    save(main, "disp2-graphs");
    ShowChildPanelDisp(3);
    InitTeachPanel();
    save(main, "disp3-teachmean");
    ShowChildPanelDisp(4);
    InitTeachPanel();
    save(main, "disp4-teachrec");
    ShowChildPanelDisp(1);

    for (int32_t w : {colbigpanel, grpbigpanel}) {
        ui::showPanel(w);
        maximise(w);
    }
    if (!tools::LiveFrames(5)) return 6;
    save(ui::panelWidget(colbigpanel), "win-colbig");
    save(ui::panelWidget(grpbigpanel), "win-grpbig");
    for (int32_t w : {colbigpanel, grpbigpanel}) ui::hidePanel(w);

    // The 3-sides view belongs to the three-coordinate modes.
    ui::setValue(PARAP1_CALCMODE, 2);
    InitCalcMode();
    InitGraphs();
    maximise(p3sidesview);
    if (!tools::LiveFrames(120)) return 6;
    save(ui::panelWidget(p3sidesview), "win-3sides");
    ui::hidePanel(p3sidesview);

    ui::setValue(PASSWORDP_PASSWORD, "");
    ui::showModal(passwordpanel);
    save(ui::panelWidget(passwordpanel), "win-password");
    ui::removeModal(passwordpanel);

    CloseTcpConversation();
    Shutdown();
    return 0;
}

// Pictures of teaching and the graphs, taken from the program's own routines against a
// running sensor (or velmora-sim): three colours taught from live frames, the data page in
// sources 0..3 with the taught circles, the recorded-signal graphs after a few hundred
// frames, and the 3-sides view.
// Usage (under X):  teach_screens <output-folder> <sensor TCP port>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "app/startup.h"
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
#include "params/panel_values.h"
#include "params/variables.h"
#include "params/visibility.h"
#include "screen_session.h"
#include "teach/table_attributes.h"
#include "teach/teach_table.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString out = tools::PictureFolder(argv[1]);
    QTemporaryDir dir;
    if (!tools::StartAgainstSensor(dir, argv[2])) return 1;
    ShowChildPanelTab(3);
    ShowChildPanelDisp(1);
    ui::setValue(TTP_AUTOINC, 1);
    ui::setValue(TAP_COLORMODE, 1);
    InitSrcPanel();
    ui::setValue(TTP_NO, 6);
    GetPanelValues();
    InitGraphs();
    InitPanelGraph();
    // The simulator's scene holds each patch for 40 frames: teach three of them.
    for (int i = 1; i <= 400; ++i) {
        if (!tools::LiveFrame()) return 1;
        if (i == 60 || i == 100 || i == 140) {
            TeachDataTo();
            GetPanelValues();
            InitGraphs();
        }
    }
    ApplyFromAll();
    for (int i = 0; i < 20; ++i) tools::LiveFrame();
    QWidget* main = ui::panelWidget(mainpanel);
    for (int s = 0; s <= 3; ++s) {
        ui::setValue(DATAP_SOURCE, s);
        DispVis();
        tools::LiveFrame();
        tools::SaveWidget(main, out, QString("teach-source-%1").arg(s));
    }
    ui::setCell(TAP_TABLE, 1, 7, "dark red cap");
    ui::setCell(TAP_TABLE, 1, 8, "green cap");
    ui::setCell(TAP_TABLE, 1, 9, "green cap, worn");
    ShowChildPanelTab(7);
    tools::SaveWidget(main, out, "table-attributes");
    ShowChildPanelTab(3);
    ShowChildPanelDisp(2);
    ui::setValue(GRAPHP_SIGNAL, 3);
    SetGraphVisible();
    tools::SaveWidget(main, out, "graphp-x");
    ShowChildPanelDisp(1);
    // The three-coordinate mode: the rows as the calculation-mode change converts them.
    ui::setValue(PARAP1_CALCMODE, 2);
    SortTableTolerance();
    InitCalcMode();
    InitEvalMode();
    InitGraphs();
    ui::setValue(DATAP_SOURCE, 3);
    DispVis();
    for (int i = 0; i < 30; ++i) tools::LiveFrame();
    tools::SaveWidget(ui::panelWidget(p3sidesview), out, "3sides-view");
    tools::SaveWidget(main, out, "teach-source-3-xyint");
    CloseTcpConversation();
    Shutdown();
    return 0;
}

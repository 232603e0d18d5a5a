// Saves the main window with the data page in each signal source (0..3) and with each of the
// two parameter pages in front, one live frame on the displays. For the documentation.
// Usage: operator_screens <output-folder>   (under X, or with QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "app/startup.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "display/live.h"
#include "params/modes.h"
#include "params/variables.h"
#include "params/visibility.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {
void save(QWidget* w, const QString& dir, const QString& name) {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name + ".png"));
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    if (LoadPanels() < 0) return 1;
    InitAll();
    ShowChildPanelTab(2);
    ShowChildPanelDisp(1);
    ui::setValue(PARAP1_MAXCOLNO, 4);
    ui::setValue(PARAP1_TRIGGER, 1);
    ui::setValue(PARAP2_COLORGROUPS, 1);
    InitTrigger();
    InitColorGroups();
    InitMaxVecNo();
    // A warm orange patch, detected as colour 2 of group 1.
    dataR = 3600, dataG = 1900, dataB = 700;
    dataX = 2330, dataY = 1230, dataINT = 2066;
    dataCOL = 2, dataGroup = 1, dataTemp = 34, dataTrigger = 1, dataDeltaC = 17;
    SetPanelData();
    QWidget* main = ui::panelWidget(mainpanel);
    for (int s = 0; s <= 3; ++s) {
        ui::setValue(DATAP_SOURCE, s);
        DispVis();
        ui::hidePanel(p3sidesview);
        save(main, out, QString("data-source-%1").arg(s));
    }
    ui::setValue(DATAP_SOURCE, 0);
    DispVis();
    save(main, out, "page-para1");
    ShowChildPanelTab(4);
    save(main, out, "page-para2");
    // Evaluation mode COL5: the output LEDs take the place of the distance and colour number.
    ShowChildPanelTab(2);
    ui::setValue(PARAP1_EVALMODE, kEvalCol5);
    InitEvalMode();
    dataCOL = 21;
    SetPanelData();
    save(main, out, "data-col5");
    Shutdown();
    return 0;
}

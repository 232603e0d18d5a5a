// Saves a picture of the main window with each settings page and each display page in
// front, and of the separate windows, for looking at the layout without a screen.
// Usage: panel_gallery <output-folder>   (run with QT_QPA_PLATFORM=offscreen or under X)
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "app/startup.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {
void save(QWidget* w, const QString& dir, const QString& name) {
    QCoreApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name + ".png"));
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    if (LoadPanels() < 0) return 1;
    InitAll();
    QWidget* main = ui::panelWidget(mainpanel);
    const char* tabs[] = {"interface", "para1", "teachtable", "para2",
                          "recorder",  "calib", "tableattr",  "offsets"};
    for (int t = 1; t <= 8; ++t) {
        ShowChildPanelTab(t);
        save(main, out, QString("tab%1-%2").arg(t).arg(tabs[t - 1]));
    }
    ShowChildPanelTab(2);
    const char* disps[] = {"data", "graphs", "teachmean", "teachrec"};
    for (int d = 1; d <= 4; ++d) {
        ShowChildPanelDisp(d);
        save(main, out, QString("disp%1-%2").arg(d).arg(disps[d - 1]));
    }
    ShowChildPanelDisp(1);
    int32_t windows[] = {colbigpanel, grpbigpanel, p3sidesview, passwordpanel};
    const char* names[] = {"colbig", "grpbig", "3sides", "password"};
    for (int i = 0; i < 4; ++i) {
        ui::showPanel(windows[i]);
        save(ui::panelWidget(windows[i]), out, QString("win-%1").arg(names[i]));
        ui::hidePanel(windows[i]);
    }
    Shutdown();
    return 0;
}

// The graphs while GO runs and the main window is resized: pictures of the screen (what the X
// server shows, not a fresh drawing of the widgets) at the default size, grown to 1600 x 1000,
// and back at the default size, each a few seconds after the change, then STOP.
// Usage (under X, a screen of at least 1600 x 1000):  live_resize_screens <output-folder>
//        <sensor TCP port>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "common/globals.h"
#include "common/navigation.h"
#include "link/link_open.h"
#include "screen_session.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

void click(int button) {
    if (auto* b = qobject_cast<QAbstractButton*>(ui::controlWidget(button))) b->click();
}

void shoot(QWidget* w, const QString& dir, const QString& name) {
    const QRect g = w->geometry();
    w->screen()
        ->grabWindow(0, g.x(), g.y(), g.width(), g.height())
        .save(QDir(dir).filePath(name + ".png"));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir dir;
    if (!tools::StartAgainstSensor(dir, argv[2])) return 5;
    QWidget* main = ui::panelWidget(mainpanel);
    main->move(0, 0);
    ShowChildPanelTab(2);
    ShowChildPanelDisp(1);
    struct Step {
        int ms;
        std::function<void()> act;
    };
    const Step steps[] = {
        {2000, [&] { shoot(main, out, "go-default"); }},
        {2500, [&] { main->resize(1600, 1000); }},
        {4500, [&] { shoot(main, out, "go-grown"); }},
        {5000, [&] { main->resize(940, 716); }},
        {7000, [&] { shoot(main, out, "go-default-again"); }},
        {7500, [&] { click(MAINP_STOP); }},
    };
    for (const Step& s : steps) QTimer::singleShot(s.ms, s.act);
    click(MAINP_GO);  // returns when STOP ends the loop
    CloseTcpConversation();
    Shutdown();
    return 0;
}

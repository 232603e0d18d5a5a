#include "display/window_place.h"

#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/globals.h"
#include "display/window_place_file.h"

namespace velmora {

namespace {

struct Remembered {
    QPointer<QWidget> window;
    char path[kPathSize];
};

std::vector<Remembered>& remembered() {
    static std::vector<Remembered> v;
    return v;
}

void save(const Remembered& r) {
    QWidget* w = r.window;
    if (!w) return;
    const bool maximized = w->isMaximized();
    QRect g = maximized ? w->normalGeometry() : w->geometry();
    if (!g.isValid()) g = QRect(w->geometry().topLeft(), w->minimumSize());
    WindowPlace p;
    p.x = g.x();
    p.y = g.y();
    p.width = g.width();
    p.height = g.height();
    p.maximized = maximized;
    WriteWindowPlace(r.path, p);  // a place not saved costs the operator one drag: no alarm
}

// Saves the window's place as it goes out of sight (a big window closed by the operator).
class PlaceKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Hide)
            for (const Remembered& r : remembered())
                if (r.window == obj) save(r);
        return false;
    }
};

}  // namespace

void RememberWindowPlace(QWidget* window, const char* name) {
    if (!window || !name || !proj_dir[0]) return;  // no folder known yet: nowhere to keep it
    auto& list = remembered();
    std::erase_if(list, [window](const Remembered& r) { return !r.window || r.window == window; });
    Remembered r;
    r.window = window;
    if (std::snprintf(r.path, sizeof r.path, "%s%c%s.cfg", proj_dir, QDir::separator().toLatin1(),
                      name) >= int(sizeof r.path))
        return;  // no room for the path: the window keeps its default place
    list.push_back(r);
    // Not findChild: without a meta-object of its own it would take any child for a keeper.
    const QObjectList& children = window->children();
    if (std::none_of(children.begin(), children.end(),
                     [](QObject* o) { return dynamic_cast<PlaceKeeper*>(o) != nullptr; }))
        window->installEventFilter(new PlaceKeeper(window));

    WindowPlace p;
    if (!ReadWindowPlace(r.path, &p)) return;
    std::vector<ScreenArea> screens;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect a = s->availableGeometry();
        screens.push_back({a.x(), a.y(), a.width(), a.height()});
    }
    // The primary screen first: an off-screen window goes there.
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        const QRect a = primary->availableGeometry();
        screens.insert(screens.begin(), {a.x(), a.y(), a.width(), a.height()});
    }
    p = FitOnScreens(p, screens.data(), int(screens.size()), window->minimumWidth(),
                     window->minimumHeight());
    window->setGeometry(p.x, p.y, p.width, p.height);
    if (p.maximized) window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void SaveWindowPlaces() {
    for (const Remembered& r : remembered())
        if (r.window && r.window->isVisible()) save(r);
}

}  // namespace velmora

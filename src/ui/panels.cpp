// Panels: loading from the panel tables, placing, showing, modal pop-ups, the event loop.
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QStyleFactory>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "ui/internal.h"

namespace ui {

namespace {

std::vector<Panel*>& panels() {
    static std::vector<Panel*> v(1, nullptr);  // handle 0 is "no panel"
    return v;
}

QEventLoop* g_loop = nullptr;
bool g_quit = false;
int g_mainWindow = 0;

// The widget of a panel: forwards the close box and clicks on the panel's background
// to the panel callback.
class PanelWidget : public QWidget {
public:
    PanelWidget(QWidget* parent, int handle) : QWidget(parent), handle_(handle) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        // The panel callback decides what closing means; the window stays unless it hides it.
        e->ignore();
        dispatchPanel(panel(handle_), EventClose);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton)
            dispatchPanel(panel(handle_), EventRightClick);
        else if (e->button() == Qt::LeftButton)
            dispatchPanel(panel(handle_), EventLeftClick);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton)
            dispatchPanel(panel(handle_), EventRightDoubleClick);
        else if (e->button() == Qt::LeftButton)
            dispatchPanel(panel(handle_), EventLeftDoubleClick);
    }
    void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }
    // Escape on a modal pop-up is its close box, as in any dialog.
    void keyPressEvent(QKeyEvent* e) override {
        Panel* p = panel(handle_);
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && p && p->modal) {
            dispatchPanel(p, EventClose);
            return;
        }
        QWidget::keyPressEvent(e);
    }

    // The window was resized (by the operator, the window manager or setPanelSize).
    void resizeEvent(QResizeEvent*) override { layOutPanel(panel(handle_)); }

private:
    int handle_;
};

void applyStyle() {
    static bool done = false;
    if (done || !qApp) return;
    done = true;
    if (QStyle* s = QStyleFactory::create("Fusion")) QApplication::setStyle(s);
    QFont f = QApplication::font();
    f.setPixelSize(12);
    QApplication::setFont(f);
}

}  // namespace

Panel* panel(int handle) {
    auto& v = panels();
    return handle > 0 && handle < int(v.size()) ? v[handle] : nullptr;
}

int loadPanel(int parent, int resource) {
    const PanelDef* def = findPanelDef(resource);
    if (!def) return -1;
    Panel* parentPanel = nullptr;
    if (parent != 0 && !(parentPanel = panel(parent))) return -1;
    applyStyle();

    auto* p = new Panel;
    p->handle = int(panels().size());
    p->parent = parent;
    p->def = def;
    panels().push_back(p);

    auto* w = new PanelWidget(parentPanel ? parentPanel->widget : nullptr, p->handle);
    p->widget = w;
    w->setObjectName(def->name);
    if (def->grow) {
        w->setMinimumSize(def->width, def->height);
        w->resize(def->width, def->height);
    } else {
        w->setFixedSize(def->width, def->height);
    }
    w->setWindowTitle(QString::fromUtf8(def->title));
    w->setAutoFillBackground(true);
    if (parentPanel) {
        w->hide();
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        if (!g_mainWindow) g_mainWindow = p->handle;
    }
    for (int i = 0; i < def->controlCount; ++i) buildControl(w, p->handle, def->controls[i]);
    return p->handle;
}

void discardPanel(int handle) {
    Panel* p = panel(handle);
    if (!p) return;
    for (Panel* child : panels())
        if (child && child->parent == handle) discardPanel(child->handle);
    dispatchPanel(p, EventDiscard);
    if (p->def)
        for (int i = 0; i < p->def->controlCount; ++i)
            if (Control* c = control(p->def->controls[i].id); c && c->panel == handle) {
                unregisterControl(c);
                delete c;
            }
    // Controls created at run time on this panel: their identifiers are free again.
    for (int id : p->runtimeControls) {
        if (Control* c = control(id); c && c->panel == handle) {
            unregisterControl(c);
            delete c;
        }
        releaseRuntimeId(id);
    }
    delete p->widget;
    panels()[handle] = nullptr;
    if (g_mainWindow == handle) g_mainWindow = 0;
    delete p;
}

void setPanelPosition(int handle, int top, int left) {
    Panel* p = panel(handle);
    if (!p) return;
    p->widget->move(left, top);
    if (Panel* window = panel(p->parent)) {
        // A page's place is one in the window at its default size; a grown window moves it.
        p->placed = true;
        p->homeTop = top;
        p->homeLeft = left;
        layOutPanel(window);
    }
}

std::vector<Panel*> placedPages(int handle) {
    std::vector<Panel*> pages;
    for (Panel* p : panels())
        if (p && p->parent == handle && p->placed) pages.push_back(p);
    return pages;
}

void setPanelSize(int handle, int width, int height) {
    Panel* p = panel(handle);
    if (!p || !p->def->grow) return;
    p->widget->resize(std::max(width, p->def->width), std::max(height, p->def->height));
    layOutPanel(p);
}

void showPanel(int handle) {
    Panel* p = panel(handle);
    if (!p) return;
    p->widget->show();
    p->widget->raise();
}

void hidePanel(int handle) {
    if (Panel* p = panel(handle)) {
        // A window the operator was using goes away: the main window takes the keys again,
        // so F9..F12 keep working without a click into it first.
        const bool wasActive = p->widget->isWindow() && p->widget->isActiveWindow();
        p->widget->hide();
        // Modality changes after hiding: a modal window hidden as non-modal would stay in
        // Qt's list of modal windows, and outlive its deletion there.
        if (p->modal) {
            p->modal = false;
            p->widget->setWindowModality(Qt::NonModal);
        }
        if (wasActive) {
            if (Panel* m = panel(g_mainWindow); m && m != p && m->widget->isVisible())
                m->widget->activateWindow();
        }
    }
}

bool isPanelVisible(int handle) {
    Panel* p = panel(handle);
    return p && !p->widget->isHidden();
}

QWidget* popupOwner(const QWidget* except) {
    QWidget* active = QApplication::activeWindow();
    if (active && active != except && active->isVisible()) return active;
    // Without a window manager nothing may ever have been activated.
    Panel* m = panel(g_mainWindow);
    if (m && m->widget != except && m->widget->isVisible()) return m->widget->window();
    return nullptr;
}

void centreOver(QWidget* popup, QWidget* owner) {
    if (!owner) return;
    // A window manager places a transient window over its parent and keeps it there;
    // without one, the position set here is where it opens.
    popup->winId();
    if (QWindow* w = popup->windowHandle()) {
        owner->winId();
        w->setTransientParent(owner->windowHandle());
    }
    const QRect frame = owner->frameGeometry();
    QRect box(QPoint(0, 0), popup->frameGeometry().size());
    box.moveCenter(frame.center());
    if (const QScreen* screen = owner->screen()) {
        // Whole on the owner's screen, even when the owner hangs off its edge.
        const QRect room = screen->availableGeometry();
        box.moveLeft(std::max(room.left(), std::min(box.left(), room.right() - box.width() + 1)));
        box.moveTop(std::max(room.top(), std::min(box.top(), room.bottom() - box.height() + 1)));
    }
    popup->move(box.topLeft());
}

void showModal(int handle) {
    Panel* p = panel(handle);
    if (!p) return;
    p->modal = true;
    p->widget->hide();
    p->widget->setWindowModality(Qt::ApplicationModal);
    if (p->widget->isWindow()) centreOver(p->widget, popupOwner(p->widget));
    p->widget->show();
    p->widget->raise();
    p->widget->activateWindow();
}

void removeModal(int handle) { hidePanel(handle); }

int panelOf(int id) {
    Control* c = control(id);
    return c ? c->panel : 0;
}

int mainWindowHandle() { return g_mainWindow; }

QWidget* panelWidget(int handle) {
    Panel* p = panel(handle);
    return p ? p->widget : nullptr;
}

QWidget* controlWidget(int id) {
    Control* c = control(id);
    return c ? c->body : nullptr;
}

void runUserInterface() {
    if (g_quit) {
        g_quit = false;
        return;
    }
    QEventLoop loop;
    g_loop = &loop;
    loop.exec();
    g_loop = nullptr;
    g_quit = false;
}

void quitUserInterface() {
    if (g_loop)
        g_loop->quit();
    else
        g_quit = true;
}

void setShortcut(int id, const char* key) {
    Control* c = control(id);
    Panel* p = c ? panel(c->panel) : nullptr;
    if (!p) return;
    auto* sc = new QShortcut(QKeySequence(QString::fromLatin1(key)), p->widget);
    // Any window of the program with the focus takes the key (a modal pop-up still blocks it).
    sc->setContext(Qt::ApplicationShortcut);
    QObject::connect(sc, &QShortcut::activated, [id] {
        Control* c = control(id);
        if (c && !c->dimmed && c->visible && c->body->isEnabled()) dispatch(c, EventCommit);
    });
}

}  // namespace ui

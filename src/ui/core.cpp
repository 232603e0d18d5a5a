// Registries of panels, controls and callbacks; event routing from widgets to callbacks.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <vector>

#include "ui/internal.h"

namespace ui {

namespace {

std::vector<Control*>& controls() {
    static std::vector<Control*> v;
    return v;
}
QHash<const QObject*, Control*>& widgetMap() {
    static QHash<const QObject*, Control*> m;
    return m;
}
QHash<const QObject*, Control*>& partMap() {  // widgets inside a control's body
    static QHash<const QObject*, Control*> m;
    return m;
}
QHash<QByteArray, ControlCallback>& controlCallbacks() {
    static QHash<QByteArray, ControlCallback> m;
    return m;
}
QHash<QByteArray, PanelCallback>& panelCallbacks() {
    static QHash<QByteArray, PanelCallback> m;
    return m;
}

// Routes mouse actions on a control's widgets to the control: right click shows the help
// text (or reaches the callback when there is none), double clicks reach the callback.
class ControlEventFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        Control* c = widgetMap().value(obj);
        if (!c) return partFilter(obj, ev);
        switch (ev->type()) {
            case QEvent::KeyPress: {
                // Enter in the field of an editable ring commits once. Left to the field, the
                // key would also travel on to the ring, which hands it back to the field for a
                // second commit.
                const int key = static_cast<QKeyEvent*>(ev)->key();
                if (c->kind != Kind::ComboString || obj != c->line ||
                    (key != Qt::Key_Return && key != Qt::Key_Enter))
                    return false;
                c->line->setModified(false);
                if (!c->updating) dispatch(c, EventCommit);
                return true;
            }
            case QEvent::ContextMenu:
                return true;  // the right click was handled on press
            case QEvent::MouseButtonPress: {
                auto* me = static_cast<QMouseEvent*>(ev);
                if (me->button() != Qt::RightButton) return false;
                if (!c->helpText.isNull()) {
                    messagePopup(c->helpTitle.toUtf8().constData(),
                                 c->helpText.toUtf8().constData());
                } else if (!c->callback.isEmpty()) {
                    dispatch(c, EventRightClick);
                } else if (Panel* p = panel(c->panel)) {
                    dispatchPanel(p, EventRightClick);
                }
                return true;
            }
            case QEvent::MouseButtonDblClick: {
                auto* me = static_cast<QMouseEvent*>(ev);
                int event = me->button() == Qt::RightButton  ? EventRightDoubleClick
                            : me->button() == Qt::LeftButton ? EventLeftDoubleClick
                                                             : 0;
                if (!event) return false;
                if (!c->callback.isEmpty())
                    dispatch(c, event);
                else if (Panel* p = panel(c->panel))
                    dispatchPanel(p, event);
                // The second press of a double click on a command button is no second
                // press: SEND or GET would run the whole transfer again.
                if (c->kind == Kind::CommandButton) return true;
                return event == EventRightDoubleClick;
            }
            default:
                return false;
        }
    }

private:
    // The widgets a control is made of (the text field of a numeric control, the field of an
    // editable ring): a right click there is the control's, never the part's own menu.
    bool partFilter(QObject* obj, QEvent* ev) {
        Control* c = partMap().value(obj);
        if (!c) return false;
        if (ev->type() == QEvent::ContextMenu) return true;
        if (ev->type() != QEvent::MouseButtonPress) return false;
        if (static_cast<QMouseEvent*>(ev)->button() != Qt::RightButton) return false;
        if (QWidget* w = c->body) return eventFilter(w, ev);
        return false;
    }
};

ControlEventFilter* controlFilter() {
    static ControlEventFilter* f = new ControlEventFilter;
    return f;
}

}  // namespace

void bindCallback(const char* name, ControlCallback fn) { controlCallbacks().insert(name, fn); }
void bindPanelCallback(const char* name, PanelCallback fn) { panelCallbacks().insert(name, fn); }
void bindCallbacks(const CallbackBinding* table, int count) {
    for (int i = 0; i < count; ++i) bindCallback(table[i].name, table[i].fn);
}
void bindPanelCallbacks(const PanelCallbackBinding* table, int count) {
    for (int i = 0; i < count; ++i) bindPanelCallback(table[i].name, table[i].fn);
}

Control* control(int id) {
    auto& v = controls();
    return id >= 0 && id < int(v.size()) ? v[id] : nullptr;
}

Control* controlOfWidget(const QObject* w) { return widgetMap().value(w); }

void registerControl(Control* c) {
    auto& v = controls();
    if (c->id >= int(v.size())) v.resize(c->id + 1, nullptr);
    v[c->id] = c;
}

void unregisterControl(Control* c) {
    auto& v = controls();
    if (c->id < int(v.size()) && v[c->id] == c) v[c->id] = nullptr;
    for (auto it = widgetMap().begin(); it != widgetMap().end();) {
        if (it.value() == c)
            it = widgetMap().erase(it);
        else
            ++it;
    }
    for (auto it = partMap().begin(); it != partMap().end();) {
        if (it.value() == c)
            it = partMap().erase(it);
        else
            ++it;
    }
}

namespace {
std::vector<int>& freeRuntimeIds() {
    static std::vector<int> ids;
    return ids;
}
int nextRuntimeId = 10000;
}  // namespace

int takeRuntimeId() {
    std::vector<int>& free = freeRuntimeIds();
    if (free.empty()) return nextRuntimeId++;
    const int id = free.back();
    free.pop_back();
    return id;
}

void releaseRuntimeId(int id) { freeRuntimeIds().push_back(id); }

void watchWidget(Control* c, QWidget* w) {
    widgetMap().insert(w, c);
    w->installEventFilter(controlFilter());
    QObject::connect(w, &QObject::destroyed, [w] { widgetMap().remove(w); });
    // Its parts take the operator's right click too. Tables keep their cells to themselves.
    if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)) {
        for (QWidget* part : w->findChildren<QWidget*>()) {
            part->setContextMenuPolicy(Qt::PreventContextMenu);
            partMap().insert(part, c);
            part->installEventFilter(controlFilter());
            QObject::connect(part, &QObject::destroyed, [part] { partMap().remove(part); });
        }
    }
}

void dispatch(Control* c, int event) {
    if (!c || c->callback.isEmpty()) return;
    ControlCallback fn = controlCallbacks().value(c->callback);
    if (fn) fn(c->panel, c->id, event);
}

void dispatchChange(Control* c) {
    if (!c || c->updating) return;
    // The callback may discard the control's panel; keep the id, not the pointer.
    int id = c->id;
    dispatch(c, EventValueChanged);
    dispatch(control(id), EventCommit);
}

void dispatchPanel(Panel* p, int event) {
    if (!p || !p->def || !p->def->callback) return;
    PanelCallback fn = panelCallbacks().value(p->def->callback);
    if (fn) fn(p->handle, event);
}

QColor rgbColor(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
int toRgb(const QColor& c) { return (c.red() << 16) | (c.green() << 8) | c.blue(); }

}  // namespace ui

// Building a control from its table entry: what every kind shares. The widgets of each
// kind are built in control_kinds.cpp.
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "ui/control_kinds.h"
#include "ui/internal.h"

namespace ui {

namespace {

// A caption ends one pixel above the body: for a control at top 100 it covers 83 to 98, so 17
// pixels above the body must be free.
constexpr int kCaptionHeight = 16;

bool captionAbove(Kind k) {
    switch (k) {
        case Kind::Numeric:
        case Kind::NumericDisplay:
        case Kind::Ring:
        case Kind::Slider:
        case Kind::String:
        case Kind::StringDisplay:
        case Kind::TextBox:
        case Kind::Password:
        case Kind::ComboString:
        case Kind::ColorNumeric:
        case Kind::Table:
        case Kind::Bar:
            return true;
        default:
            return false;
    }
}

// A colour-only last column (no label), and the second of two text columns, stay narrow.
bool narrowLastColumn(const ControlDef& d) {
    if (d.textCells && d.cols == 2) return true;
    // The last label must be present and empty: "A", "B", "" makes a narrow third column, a null
    // third label does not.
    return d.cols > 1 && !d.textCells && d.columnLabels && d.columnLabels[d.cols - 1] &&
           !*d.columnLabels[d.cols - 1];
}

}  // namespace

// Shares the width beside the row header evenly, save for a narrow last column. With width 300 and
// a header of 30, 250 remain: three columns get 83 each and one pixel stays over, or 114, 114 and
// 22 when the last is narrow.
void spreadColumns(Control* c, int width) {
    const ControlDef& d = *c->def;
    QTableWidget* t = c->table;
    const int avail = width - t->verticalHeader()->sizeHint().width() - 20;
    const bool narrowLast = narrowLastColumn(d);
    const int last = narrowLast ? 22 : 0;
    const int n = narrowLast ? d.cols - 1 : d.cols;
    for (int col = 0; col < n; ++col) t->setColumnWidth(col, (avail - last) / qMax(n, 1));
    if (narrowLast) t->setColumnWidth(d.cols - 1, last);
}

Control* buildControl(QWidget* parent, int panelHandle, const ControlDef& d) {
    auto* c = new Control;
    c->id = d.id;
    c->panel = panelHandle;
    c->kind = d.kind;
    // Only the address is kept, and spreadColumns() reads through it again, so the table entry
    // must outlive the control.
    c->def = &d;
    c->callback = d.callback ? QByteArray(d.callback) : QByteArray();
    // Without a help text helpText stays a null string, which the event filter tests before it
    // passes a right click on to the callback or the panel.
    if (d.helpText) {
        c->helpTitle = QString::fromUtf8(d.helpTitle ? d.helpTitle : "INFO!");
        c->helpText = QString::fromUtf8(d.helpText);
    }
    c->labelText = QString::fromUtf8(d.label ? d.label : "");
    c->visible = d.visible;
    c->dimmed = d.dimmed;
    c->updating = true;  // building is not the operator's doing
    const QString& label = c->labelText;

    switch (d.kind) {
        case Kind::CommandButton:
        case Kind::ToggleButton:
            buildButton(c, parent, d);
            break;
        case Kind::Numeric:
            buildNumeric(c, parent, d);
            break;
        case Kind::NumericDisplay:
            buildNumericDisplay(c, parent, d);
            break;
        case Kind::Ring:
            buildRing(c, parent, d);
            break;
        case Kind::Slider:
            buildSlider(c, parent, d);
            break;
        case Kind::Switch:
        case Kind::RadioButton:
            buildCheck(c, parent, d);
            break;
        case Kind::String:
        case Kind::StringDisplay:
        case Kind::Password:
            buildLineEdit(c, parent, d);
            break;
        case Kind::ComboString:
            buildComboString(c, parent, d);
            break;
        case Kind::TextBox:
            buildTextBox(c, parent, d);
            break;
        case Kind::Bar:
            buildBar(c, parent, d);
            break;
        case Kind::Led:
            buildLed(c, parent, d);
            break;
        case Kind::ColorField:
            buildColorField(c, parent, d);
            break;
        case Kind::Decoration:
            buildDecoration(c, parent, d);
            break;
        case Kind::ColorNumeric:
            buildColorNumeric(c, parent, d);
            break;
        case Kind::Table:
            buildTable(c, parent, d);
            break;
        case Kind::Graph:
            buildGraph(c, parent, d);
            break;
        case Kind::StripChart:
            buildStripChart(c, parent, d);
            break;
        case Kind::Picture:
            buildPicture(c, parent, d);
            break;
        case Kind::TextMessage:
            buildTextMessage(c, parent, d);
            break;
    }

    c->body->setObjectName(d.name);
    c->body->setGeometry(d.left, d.top, d.width, d.height);
    // Has to follow the kind's routine: watchWidget() looks for the parts of a spin box or combo
    // box once, at this call, and would miss a part added later.
    watchWidget(c, c->body);
    if (captionAbove(d.kind) && !label.isEmpty()) {
        // The caption lies outside the body and is no child of it, so it needs its own
        // watchWidget() and is disabled on its own below.
        c->caption = new QLabel(label, parent);
        c->caption->setGeometry(d.left, d.top - kCaptionHeight - 1, d.width, kCaptionHeight);
        c->caption->setAlignment((d.kind == Kind::Bar ? Qt::AlignHCenter : Qt::AlignLeft) |
                                 Qt::AlignBottom);
        c->caption->setAutoFillBackground(false);
        watchWidget(c, c->caption);
    }
    if (c->kind == Kind::Table && d.rows > 0) {
        spreadColumns(c, d.width);
        if (narrowLastColumn(d)) {
            // The colour column shows a colour only; its cells are not edited.
            for (int row = 0; row < d.rows; ++row) {
                QTableWidgetItem* it = c->table->item(row, d.cols - 1);
                // An invalid value clears the cell's text, since a table item keeps edit and
                // display data as one; its background is a separate role and stays.
                it->setData(Qt::EditRole, QVariant());
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            }
        }
    }
    // Dropped only after the last cell change, so that dispatchChange() ignores everything set
    // while building.
    c->updating = false;
    // The id is the index into the registry: it must not be negative, and a control already held
    // under it is replaced there.
    registerControl(c);
    applyVisibility(c);
    if (c->dimmed) {
        c->body->setEnabled(false);
        if (c->caption) c->caption->setEnabled(false);
    }
    return c;
}

}  // namespace ui

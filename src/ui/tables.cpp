// Table cells, cell and row-label colours, column labels and the active cell.
#include <QBrush>
#include <QHeaderView>
#include <QTableWidget>

#include "ui/internal.h"

namespace ui {

namespace {
// Turns the 1-based column and row of the callers into the table's 0-based indices, row first. A
// null return covers an unknown control, one without a table, and a position that holds no item.
// `out` is filled before the item is looked up, so callers test the item, not the control.
QTableWidgetItem* cell(int id, int col, int row, Control** out = nullptr) {
    Control* c = control(id);
    if (!c || !c->table) return nullptr;
    if (out) *out = c;
    return c->table->item(row - 1, col - 1);
}
}  // namespace

// The type already in the cell decides how the number is kept: a text cell takes it formatted, any
// other as an int with the fraction dropped, so 2.7 reads back as "2.7" from the first and as 2
// from the second.
void setCell(int id, int col, int row, double v) {
    Control* c = nullptr;
    QTableWidgetItem* it = cell(id, col, row, &c);
    if (!it) return;
    // The table emits its change signals from inside setData, so the flag has to span the call.
    c->updating = true;
    if (it->data(Qt::EditRole).typeId() == QMetaType::QString)
        it->setData(Qt::EditRole, QString::number(v));
    else
        it->setData(Qt::EditRole, int(v));
    c->updating = false;
}

// Leaves a string in the cell whatever was there, so a later numeric setCell takes its text
// branch. Null text empties the cell.
void setCell(int id, int col, int row, const char* text) {
    Control* c = nullptr;
    QTableWidgetItem* it = cell(id, col, row, &c);
    if (!it) return;
    c->updating = true;
    it->setData(Qt::EditRole, QString::fromUtf8(text ? text : ""));
    c->updating = false;
}

// Text that is not a number reads as 0, the same as a missing cell.
double cellValue(int id, int col, int row) {
    QTableWidgetItem* it = cell(id, col, row);
    return it ? it->data(Qt::EditRole).toDouble() : 0;
}

QString cellText(int id, int col, int row) {
    QTableWidgetItem* it = cell(id, col, row);
    return it ? it->data(Qt::EditRole).toString() : QString();
}

void setCellColor(int id, int col, int row, int rgb) {
    Control* c = nullptr;
    QTableWidgetItem* it = cell(id, col, row, &c);
    if (!it) return;
    c->updating = true;
    it->setBackground(QBrush(rgbColor(rgb)));
    // The plain number is kept beside the brush for cellColor to read back.
    it->setData(Qt::UserRole + 1, rgb);
    c->updating = false;
}

// -1 means no such cell; a cell never coloured through setCellColor reports white.
int cellColor(int id, int col, int row) {
    QTableWidgetItem* it = cell(id, col, row);
    if (!it) return -1;
    QVariant v = it->data(Qt::UserRole + 1);
    return v.isValid() ? v.toInt() : 0xFFFFFF;
}

void setRowLabelColor(int id, int row, int rgb) {
    Control* c = control(id);
    if (!c || !c->table) return;
    QTableWidgetItem* h = c->table->verticalHeaderItem(row - 1);
    if (!h) return;
    // Header items report changes through the header's own signal, not the cell ones, so
    // `updating` is not needed here.
    h->setForeground(QBrush(rgbColor(rgb)));
    QFont f = h->font();
    f.setBold(true);
    h->setFont(f);
    h->setData(Qt::UserRole + 1, rgb);
}

int rowLabelColor(int id, int row) {
    Control* c = control(id);
    if (!c || !c->table) return -1;
    QTableWidgetItem* h = c->table->verticalHeaderItem(row - 1);
    if (!h) return -1;
    QVariant v = h->data(Qt::UserRole + 1);
    return v.isValid() ? v.toInt() : 0x000000;
}

void setColumnLabel(int id, int col, const char* label) {
    Control* c = control(id);
    if (!c || !c->table) return;
    QTableWidgetItem* h = c->table->horizontalHeaderItem(col - 1);
    if (!h) return;
    QString s = QString::fromUtf8(label ? label : "");
    h->setData(Qt::UserRole, s);
    // While the label is hidden only the stored copy changes; setColumnLabelVisible puts it on
    // show later.
    if (!h->data(Qt::UserRole + 2).toBool()) h->setText(s);
}

// Reads the stored label rather than the header's text, which is blank while hidden.
QString columnLabel(int id, int col) {
    Control* c = control(id);
    if (!c || !c->table) return {};
    QTableWidgetItem* h = c->table->horizontalHeaderItem(col - 1);
    return h ? h->data(Qt::UserRole).toString() : QString();
}

void setColumnLabelVisible(int id, int col, bool visible) {
    Control* c = control(id);
    if (!c || !c->table) return;
    QTableWidgetItem* h = c->table->horizontalHeaderItem(col - 1);
    if (!h) return;
    h->setData(Qt::UserRole + 2, !visible);  // hidden flag
    h->setText(visible ? h->data(Qt::UserRole).toString() : QString());
}

bool isColumnLabelVisible(int id, int col) {
    Control* c = control(id);
    if (!c || !c->table) return false;
    QTableWidgetItem* h = c->table->horizontalHeaderItem(col - 1);
    // A header without the flag counts as visible, since an unset value reads as false.
    return h && !h->data(Qt::UserRole + 2).toBool();
}

void setActiveCell(int id, int col, int row) {
    Control* c = control(id);
    if (!c || !c->table) return;
    // Moving the current cell emits signals as an operator's move would, hence the flag.
    c->updating = true;
    c->table->setCurrentCell(row - 1, col - 1);
    if (QTableWidgetItem* it = c->table->item(row - 1, col - 1)) c->table->scrollToItem(it);
    c->updating = false;
}

void activeCell(int id, int* col, int* row) {
    Control* c = control(id);
    // With no table or no current cell the answer is column 1, row 1. Either pointer may be null.
    int r = 1, k = 1;
    if (c && c->table && c->table->currentRow() >= 0) {
        r = c->table->currentRow() + 1;
        k = c->table->currentColumn() + 1;
    }
    if (col) *col = k;
    if (row) *row = r;
}

int rowCount(int id) {
    Control* c = control(id);
    return c && c->table ? c->table->rowCount() : 0;
}

int columnCount(int id) {
    Control* c = control(id);
    return c && c->table ? c->table->columnCount() : 0;
}

}  // namespace ui

// What an operator does with the real widgets, one confirmed change at a time.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

#include "support/closed_port.h"
#include "ui/toolkit.h"

namespace test {

// The widget of `control` as the kind an action needs, or a test failure that names the
// control and what it really is: an action on the wrong kind must not pass for one that
// happened to change nothing.
template <class Widget>
Widget* widgetAs(int control, const char* kind) {
    QWidget* w = ui::controlWidget(control);
    auto* typed = qobject_cast<Widget*>(w);
    if (!typed)
        ADD_FAILURE() << "control " << control << " is no " << kind << " but "
                      << (w ? w->metaObject()->className() : "no widget at all");
    return typed;
}

// Picks item `index` of a ring: exactly one commit. With a neighbour, one arrow key from
// it; a ring of a single item is picked from its drop-down list, which is all an operator
// can do there. A dimmed ring ignores both, as it ignores the operator.
inline void chooseItem(int ring, int index) {
    auto* combo = widgetAs<QComboBox>(ring, "ring");
    if (!combo) return;
    const int count = ui::itemCount(ring);
    if (index < 0 || index >= count) {
        ADD_FAILURE() << "ring " << ring << " has no item " << index << " (it has " << count << ")";
        return;
    }
    if (count == 1) {
        if (!combo->isEnabled()) return;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        return;
    }
    const bool fromAbove = index > 0;
    ui::setValue(ring, ui::itemValue(ring, fromAbove ? index - 1 : index + 1));  // silent
    combo->setFocus();
    QTest::keyClick(combo, fromAbove ? Qt::Key_Down : Qt::Key_Up);
}

// Picks the ring item with this value.
inline void chooseValue(int ring, int value) {
    QStringList values;
    for (int i = 0; i < ui::itemCount(ring); ++i) {
        if (ui::itemValue(ring, i) == value) return chooseItem(ring, i);
        values << QString::number(ui::itemValue(ring, i));
    }
    if (widgetAs<QComboBox>(ring, "ring"))
        ADD_FAILURE() << "ring " << ring << " has no item of value " << value
                      << " (values: " << values.join(", ").toStdString() << ")";
}

// Types a number into a numeric control and confirms it with Enter.
inline void typeNumber(int control, int value) {
    auto* spin = widgetAs<QAbstractSpinBox>(control, "numeric control");
    if (!spin) return;
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
}

// Types a number into a table cell and confirms it with Enter, as the operator edits a grid.
inline void typeIntoCell(int table, int col, int row, int value) {
    auto* t = widgetAs<QTableWidget>(table, "table");
    if (!t) return;
    t->setFocus();
    t->setCurrentCell(row - 1, col - 1);
    t->editItem(t->item(row - 1, col - 1));
    // Editors of earlier edits linger until deleted later; take the one open now.
    QSpinBox* editor = nullptr;
    for (QSpinBox* e : t->viewport()->findChildren<QSpinBox*>())
        if (e->isVisible()) editor = e;
    if (!editor) {
        ADD_FAILURE() << "no editor opened on cell " << col << "/" << row << " of " << table;
        return;
    }
    editor->selectAll();
    QTest::keyClicks(editor, QString::number(value));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the table takes the edited value from its event queue
}

// Clicks a button, switch or on/off button with the mouse; a dimmed one ignores it.
inline void click(int control) {
    if (auto* button = widgetAs<QAbstractButton>(control, "button"))
        QTest::mouseClick(button, Qt::LeftButton);
}

// Saved connection settings that lead nowhere: TCP to a loopback port of ours that refuses
// connections, so start-up's first connection attempt fails at once and the rest of
// start-up runs as on a bench without a sensor.
inline QByteArray settingsWithoutSensor() {
    static const ClosedPort refusing;
    if (!refusing.ok()) ADD_FAILURE() << "no loopback port to hold closed";
    return "1\n1\n1\n127.0.0.1\n" + QByteArray::number(refusing.port()) + "\n";
}

}  // namespace test

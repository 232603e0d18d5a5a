// What an operator does with the real widgets, one confirmed change at a time.
#pragma once

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QTest>

#include "ui/toolkit.h"

namespace test {

// Picks item `index` of a ring with one arrow key from its neighbour: exactly one commit.
inline void chooseItem(int ring, int index) {
    auto* combo = qobject_cast<QComboBox*>(ui::controlWidget(ring));
    if (!combo) return;
    const bool fromAbove = index > 0;
    ui::setValue(ring, ui::itemValue(ring, fromAbove ? index - 1 : index + 1));  // silent
    combo->setFocus();
    QTest::keyClick(combo, fromAbove ? Qt::Key_Down : Qt::Key_Up);
}

// Picks the ring item with this value.
inline void chooseValue(int ring, int value) {
    for (int i = 0; i < ui::itemCount(ring); ++i)
        if (ui::itemValue(ring, i) == value) return chooseItem(ring, i);
}

// Types a number into a numeric control and confirms it with Enter.
inline void typeNumber(int control, int value) {
    auto* spin = qobject_cast<QAbstractSpinBox*>(ui::controlWidget(control));
    if (!spin) return;
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
}

// Clicks a button, switch or on/off button.
inline void click(int control) {
    QTest::mouseClick(ui::controlWidget(control), Qt::LeftButton);
}

}  // namespace test

namespace test {

// Saved connection settings that lead nowhere: TCP to a loopback port where nothing
// listens, so start-up's first connection attempt fails at once and the rest of start-up
// runs as on a bench without a sensor.
inline QByteArray settingsWithoutSensor() {
    return "1\n1\n1\n127.0.0.1\n1\n";
}

}  // namespace test

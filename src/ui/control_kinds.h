// The widgets of each kind of control: one routine per kind (two kinds that differ in a
// detail share one). Each makes the control's body and its parts, connects them to the
// control's events and leaves the geometry, caption and registration to buildControl().
#pragma once

#include "ui/paneldef.h"

class QWidget;

namespace ui {

struct Control;

void buildButton(Control* c, QWidget* parent, const ControlDef& d);
void buildNumeric(Control* c, QWidget* parent, const ControlDef& d);
void buildNumericDisplay(Control* c, QWidget* parent, const ControlDef& d);
void buildRing(Control* c, QWidget* parent, const ControlDef& d);
void buildSlider(Control* c, QWidget* parent, const ControlDef& d);
void buildCheck(Control* c, QWidget* parent, const ControlDef& d);
void buildLineEdit(Control* c, QWidget* parent, const ControlDef& d);
void buildComboString(Control* c, QWidget* parent, const ControlDef& d);
void buildTextBox(Control* c, QWidget* parent, const ControlDef& d);
void buildBar(Control* c, QWidget* parent, const ControlDef& d);
void buildLed(Control* c, QWidget* parent, const ControlDef& d);
void buildColorField(Control* c, QWidget* parent, const ControlDef& d);
void buildDecoration(Control* c, QWidget* parent, const ControlDef& d);
void buildColorNumeric(Control* c, QWidget* parent, const ControlDef& d);
void buildGraph(Control* c, QWidget* parent, const ControlDef& d);
void buildStripChart(Control* c, QWidget* parent, const ControlDef& d);
void buildPicture(Control* c, QWidget* parent, const ControlDef& d);
void buildTextMessage(Control* c, QWidget* parent, const ControlDef& d);
void buildTable(Control* c, QWidget* parent, const ControlDef& d);

}  // namespace ui

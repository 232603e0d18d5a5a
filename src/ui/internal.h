// Toolkit internals shared by its source files: the live panels and controls.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "ui/paneldef.h"
#include "ui/toolkit.h"

class QLabel;
class QPushButton;
class QDoubleSpinBox;
class QComboBox;
class QSlider;
class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QFrame;

namespace ui {

class LivePlot;
// A live loop runs: `plot` draws its buffers in the loop's rest (live_drawing.cpp).
void drawAtRest(LivePlot* plot);

class ValueDisplay;
class BarWidget;
class LedWidget;
class ColorButton;
class ColorSwatch;
class GraphPlot;
class StripChartPlot;

struct Control {
    int id = 0;
    int panel = 0;
    Kind kind = Kind::TextMessage;
    const ControlDef* def = nullptr;  // nullptr for controls created at run time
    QByteArray callback;              // callback name
    QString helpTitle, helpText;

    QWidget* body = nullptr;    // the control itself
    QLabel* caption = nullptr;  // label beside or above the body, if any

    // Kind-specific views of body (only the matching one is set).
    QPushButton* button = nullptr;
    QDoubleSpinBox* spin = nullptr;
    ValueDisplay* display = nullptr;
    QComboBox* combo = nullptr;
    QSlider* slider = nullptr;
    QLabel* sliderValue = nullptr;
    QAbstractButton* check = nullptr;
    QLineEdit* line = nullptr;
    QPlainTextEdit* textBox = nullptr;
    BarWidget* bar = nullptr;
    LedWidget* led = nullptr;
    QFrame* swatch = nullptr;      // decoration
    ColorSwatch* field = nullptr;  // colour field
    ColorButton* colorButton = nullptr;
    QTableWidget* table = nullptr;
    GraphPlot* graph = nullptr;
    StripChartPlot* chart = nullptr;
    QLabel* picture = nullptr;

    QString labelText;
    bool visible = true;
    bool dimmed = false;
    bool operable = true;
    int buttonColor = 0xE0E0E0;
    int labelBg = -1;
    int valueBg = -1;
    int colorValue = 0;     // ColorField, ColorNumeric, Decoration
    bool updating = false;  // set while the program changes the value (no events)
};

struct Panel {
    int handle = 0;
    int parent = 0;
    const PanelDef* def = nullptr;
    QWidget* widget = nullptr;
    bool modal = false;
    std::vector<int> runtimeControls;  // identifiers of controls created at run time on it
    bool placed = false;               // a page put into its window by setPanelPosition
    int homeTop = 0, homeLeft = 0;     // where, in the window at its default size
};

// The pages put into the window `handle` by setPanelPosition.
std::vector<Panel*> placedPages(int handle);
// Places the panel's controls and pages for the panel's present size (room.cpp).
void layOutPanel(Panel* p);
// Spreads a table's columns over `width` pixels, as at its default width.
void spreadColumns(Control* c, int width);

// Identifiers of controls created at run time: freed ones are used again, so the registry
// stays as large as the most controls alive at once.
int takeRuntimeId();
void releaseRuntimeId(int id);

Control* control(int id);  // nullptr when unknown
Panel* panel(int handle);  // nullptr when unknown
Control* controlOfWidget(const QObject* w);

// Raises an event on a control or a panel from an operator action.
void dispatch(Control* c, int event);
void dispatchPanel(Panel* p, int event);
// Operator changed the value: value changed, then commit.
void dispatchChange(Control* c);

// Builds the widgets of one control inside `parent`; registers them for events.
Control* buildControl(QWidget* parent, int panelHandle, const ControlDef& def);
void registerControl(Control* c);
void unregisterControl(Control* c);
void watchWidget(Control* c, QWidget* w);  // route its mouse events to the control

void applyButtonColor(Control* c);
void applyLabelBackground(Control* c);
void applyValueBackground(Control* c);
void applyVisibility(Control* c);

// The window a pop-up belongs to: the active window when one is (other than `except`),
// else the main window while it is shown; nullptr when neither is.
QWidget* popupOwner(const QWidget* except = nullptr);
// Places the top-level `popup` centred over `owner`, on the owner's screen, and keeps it
// above the owner under a window manager.
void centreOver(QWidget* popup, QWidget* owner);

QColor rgbColor(int rgb);
int toRgb(const QColor& c);

}  // namespace ui

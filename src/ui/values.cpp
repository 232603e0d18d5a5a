// Values of controls: set by the program without raising events, read back as shown.
#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include "ui/internal.h"
#include "ui/widgets.h"

namespace ui {

namespace {
// Sets and reads controls by id, with the control's kind choosing the widget call. Both setValue
// overloads hold a Quiet, which raises the control's updating flag and lowers it when the scope
// ends. A number for a text kind is formatted and handed to the text overload, and text for a
// number kind is parsed and handed back; value() and text() fall back on each other likewise. An
// id without a control is ignored on writing and reads as 0 or empty text.
struct Quiet {  // marks a change as the program's own
    explicit Quiet(Control* c) : c_(c) { c_->updating = true; }
    ~Quiet() { c_->updating = false; }
    Control* c_;
};
}  // namespace

void setValue(int id, double v) {
    Control* c = control(id);
    if (!c) return;
    Quiet q(c);
    switch (c->kind) {
        case Kind::ToggleButton:
            c->button->setChecked(v != 0);
            break;
        case Kind::Numeric:
            c->spin->setValue(v);
            break;
        case Kind::NumericDisplay:
            c->display->setValue(v);
            break;
        case Kind::Ring: {
            // A ring's value is the data of its item, not the position: with data 10, 20, 30, a v
            // of 20 selects the second item. Without a match the selection stays.
            int idx = c->combo->findData(int(v));
            if (idx >= 0) c->combo->setCurrentIndex(idx);
            break;
        }
        case Kind::Slider:
            c->slider->setValue(int(v));
            // Read back from the slider, which clamps to its range: with 0 to 100, 150.7 becomes
            // 150 and the label shows 100.
            c->sliderValue->setNum(c->slider->value());
            break;
        case Kind::Switch:
        case Kind::RadioButton:
            c->check->setChecked(v != 0);
            break;
        case Kind::Bar:
            c->bar->setValue(v);
            break;
        case Kind::Led:
            c->led->setOn(v != 0);
            break;
        case Kind::ColorField:
            c->colorValue = int(v);
            c->field->setColor(c->colorValue);
            break;
        case Kind::Decoration:
            if (c->colorValue != int(v)) {
                c->colorValue = int(v);
                QPalette pal = c->swatch->palette();
                pal.setColor(QPalette::Window, rgbColor(c->colorValue));
                c->swatch->setPalette(pal);
                c->swatch->setAutoFillBackground(true);
            }
            break;
        case Kind::ColorNumeric:
            c->colorValue = int(v);
            c->colorButton->setColor(c->colorValue);
            break;
        case Kind::String:
        case Kind::StringDisplay:
        case Kind::Password:
        case Kind::TextBox:
        case Kind::ComboString:
        case Kind::TextMessage: {
            // Ten significant digits drop binary noise, so 0.1 + 0.2 gives 0.3; from 1e10 up the
            // text has an exponent.
            QString s = QString::number(v, 'g', 10);
            // The inner call's own Quiet lowers updating on return, so no widget change may follow
            // here. Each kind listed above needs a case in the text overload, whose default would
            // call back without end.
            setValue(id, s.toUtf8().constData());
            break;
        }
        default:
            break;
    }
}

void setValue(int id, const char* text) {
    Control* c = control(id);
    if (!c) return;
    Quiet q(c);
    QString s = QString::fromUtf8(text ? text : "");
    switch (c->kind) {
        case Kind::String:
        case Kind::StringDisplay:
        case Kind::Password:
            if (c->line->text() != s) {
                c->line->setText(s);
                c->line->setCursorPosition(0);  // show the beginning of a long text
            }
            // setText resets this flag itself; the line matters when the text was equal but had
            // been typed.
            c->line->setModified(false);
            break;
        case Kind::ComboString:
            c->combo->setEditText(s);
            break;
        case Kind::TextBox:
            c->textBox->setPlainText(s);
            break;
        case Kind::TextMessage:
            c->picture->setText(s);
            break;
        case Kind::CommandButton:
        case Kind::ToggleButton:
            c->button->setText(s);
            break;
        default:
            // Text that is no number parses as 0, so "abc" passes 0 on.
            setValue(id, s.toDouble());
            break;
    }
}

double value(int id) {
    Control* c = control(id);
    if (!c) return 0;
    switch (c->kind) {
        case Kind::ToggleButton:
            return c->button->isChecked() ? 1 : 0;
        case Kind::Numeric:
            return c->spin->value();
        case Kind::NumericDisplay:
            return c->display->value();
        case Kind::Ring:
            return c->combo->currentIndex() >= 0 ? c->combo->currentData().toInt() : 0;
        case Kind::Slider:
            return c->slider->value();
        case Kind::Switch:
        case Kind::RadioButton:
            return c->check->isChecked() ? 1 : 0;
        case Kind::Bar:
            return c->bar->value();
        case Kind::Led:
            return c->led->isOn() ? 1 : 0;
        case Kind::ColorField:
        case Kind::Decoration:
        case Kind::ColorNumeric:
            return c->colorValue;
        default:
            // The defaults here and in text() call each other, so a kind needs its own case in at
            // least one of them, or the calls never end.
            return text(id).toDouble();
    }
}

int intValue(int id) { return int(value(id)); }

void showNoNumber(int id) {
    Control* c = control(id);
    if (c && c->kind == Kind::NumericDisplay) c->display->clear();
}

bool showsNumber(int id) {
    Control* c = control(id);
    return !(c && c->kind == Kind::NumericDisplay && !c->display->hasValue());
}

QString text(int id) {
    Control* c = control(id);
    if (!c) return {};
    switch (c->kind) {
        case Kind::String:
        case Kind::StringDisplay:
        case Kind::Password:
            return c->line->text();
        case Kind::ComboString:
            return c->combo->currentText();
        case Kind::TextBox:
            return c->textBox->toPlainText();
        case Kind::TextMessage:
            return c->picture->text();
        case Kind::NumericDisplay:
            if (!c->display->hasValue()) return {};
            // The display's decimals play no part: 3.14159 shown as 3.14 reads back as 3.14159.
            return QString::number(value(id), 'g', 10);
        case Kind::Ring:
            return c->combo->currentText();
        case Kind::CommandButton:
        case Kind::ToggleButton:
            return c->button->text();
        default:
            return QString::number(value(id), 'g', 10);
    }
}

// Counts UTF-8 bytes, not characters: a degree sign adds 2. No terminating zero is included.
int textLength(int id) { return int(text(id).toUtf8().size()); }

}  // namespace ui

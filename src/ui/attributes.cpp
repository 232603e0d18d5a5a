// Attributes of controls: dimmed, visible, labels, colours, operable, ranges, lists.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>

#include "ui/internal.h"
#include "ui/plots.h"
#include "ui/widgets.h"

namespace ui {

// Paints from the stored buttonColor, so the colour has to be stored first, as setButtonColor and
// buildButton do.
void applyButtonColor(Control* c) {
    if (!c->button) return;
    QPalette pal = c->button->palette();
    QColor bg = rgbColor(c->buttonColor);
    // Keep the text readable on dark colours; a dimmed button keeps the style's grey text.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Button, bg);
        // lightness() runs from 0 to 255: a half-bright blue 0x000080 gives 64 and white text, a
        // full 0x0000FF about 127 and black text.
        pal.setColor(g, QPalette::ButtonText, bg.lightness() < 110 ? Qt::white : Qt::black);
    }
    pal.setColor(QPalette::Disabled, QPalette::Button, bg.lighter(104));
    c->button->setPalette(pal);
}

void applyLabelBackground(Control* c) {
    if (!c->caption) return;
    // A negative colour means no background of its own: the caption stops filling and its parent
    // shows through.
    if (c->labelBg < 0) {
        c->caption->setAutoFillBackground(false);
        return;
    }
    QPalette pal = c->caption->palette();
    pal.setColor(QPalette::Window, rgbColor(c->labelBg));
    c->caption->setPalette(pal);
    // A label paints its Window colour only while it fills its background, so the palette alone
    // would show nothing.
    c->caption->setAutoFillBackground(true);
}

// A numeric display paints its own background; other bodies take it through the palette's Base
// role. Without a colour the body gets the parent's whole palette back, which drops other palette
// changes made to it as well.
void applyValueBackground(Control* c) {
    if (c->display) {
        c->display->setBackground(c->valueBg);
    } else if (c->body) {
        QPalette pal = c->body->palette();
        if (c->valueBg >= 0)
            pal.setColor(QPalette::Base, rgbColor(c->valueBg));
        else
            pal = c->body->parentWidget()->palette();
        c->body->setPalette(pal);
    }
}

void applyVisibility(Control* c) {
    c->body->setVisible(c->visible);
    // A caption built inside the body, like the LED's, is shown and hidden with it; only one
    // placed beside the body has to be switched separately.
    if (c->caption && c->caption->parentWidget() != c->body) c->caption->setVisible(c->visible);
}

void setDimmed(int id, bool dimmed) {
    Control* c = control(id);
    // An unknown id is ignored, and an unchanged state returns early, so callers may repeat the
    // call freely. The stored flag therefore has to match the widget from the start.
    if (!c || c->dimmed == dimmed) return;
    c->dimmed = dimmed;
    c->body->setEnabled(!dimmed);
    if (c->caption) c->caption->setEnabled(!dimmed);
}

bool isDimmed(int id) {
    Control* c = control(id);
    return c && c->dimmed;
}

void setVisible(int id, bool visible) {
    Control* c = control(id);
    if (!c || c->visible == visible) return;
    c->visible = visible;
    applyVisibility(c);
}

bool isVisible(int id) {
    Control* c = control(id);
    return c && c->visible;
}

void setLabel(int id, const char* label) {
    Control* c = control(id);
    if (!c) return;
    // The text is kept whatever the kind, because label() answers from here and not from the
    // widget. A null label counts as empty.
    c->labelText = QString::fromUtf8(label ? label : "");
    // The first part found takes the text, so the caption is reached only by controls that cannot
    // show a label themselves. TextMessage is told by its kind because its text sits in picture,
    // the member buildPicture uses too.
    if (c->button)
        c->button->setText(c->labelText);
    else if (c->check)
        c->check->setText(c->labelText);
    else if (c->graph)
        c->graph->setTitle(c->labelText);
    else if (c->chart)
        c->chart->setTitle(c->labelText);
    else if (c->kind == Kind::TextMessage)
        c->picture->setText(c->labelText);
    else if (c->caption)
        c->caption->setText(c->labelText);
}

QString label(int id) {
    Control* c = control(id);
    return c ? c->labelText : QString();
}

void setLabelBackground(int id, int rgb) {
    if (Control* c = control(id); c && c->labelBg != rgb) {
        c->labelBg = rgb;
        applyLabelBackground(c);
    }
}

int labelBackground(int id) {
    Control* c = control(id);
    // -1 stands both for an unknown control and for one without a background colour.
    return c ? c->labelBg : -1;
}

void setValueBackground(int id, int rgb) {
    if (Control* c = control(id); c && c->valueBg != rgb) {
        c->valueBg = rgb;
        applyValueBackground(c);
    }
}

int valueBackground(int id) {
    Control* c = control(id);
    return c ? c->valueBg : -1;
}

void setButtonColor(int id, int rgb) {
    if (Control* c = control(id); c && c->buttonColor != rgb) {
        c->buttonColor = rgb;
        applyButtonColor(c);
    }
}

int buttonColor(int id) {
    Control* c = control(id);
    return c ? c->buttonColor : -1;
}

void setOperable(int id, bool operable) {
    Control* c = control(id);
    if (!c || c->operable == operable) return;
    c->operable = operable;
    if (c->spin) {
        c->spin->setReadOnly(!operable);
        c->spin->setButtonSymbols(operable ? QAbstractSpinBox::UpDownArrows
                                           : QAbstractSpinBox::NoButtons);
    } else if (c->line) {
        c->line->setReadOnly(!operable);
    } else if (c->button) {
        // A display-only button shows its state but cannot be pressed.
        c->button->setAttribute(Qt::WA_TransparentForMouseEvents, !operable);
        // Without this the button could still be reached with Tab and pressed from the keyboard.
        c->button->setFocusPolicy(operable ? Qt::TabFocus : Qt::NoFocus);
    } else if (c->body) {
        // The attribute also covers child widgets, so a slider inside its box stops taking the
        // mouse too.
        c->body->setAttribute(Qt::WA_TransparentForMouseEvents, !operable);
    }
}

bool isOperable(int id) {
    Control* c = control(id);
    return c && c->operable;
}

void setRange(int id, double lo, double hi) {
    Control* c = control(id);
    if (!c) return;
    if (c->spin)
        c->spin->setRange(lo, hi);
    else if (c->slider)
        c->slider->setRange(int(lo), int(hi));
    else if (c->bar)
        c->bar->setRange(lo, hi);
}

void setMaxTextLength(int id, int length) {
    // Text already longer than the limit is cut to it at once.
    if (Control* c = control(id); c && c->line) c->line->setMaxLength(length);
}

void setPasswordMask(int id, char mask) {
    Control* c = control(id);
    if (!c || !c->line) return;
    // The echo mode also changes how the field commits: the editingFinished handler of
    // buildLineEdit tests it, so from here on only Enter confirms.
    c->line->setEchoMode(QLineEdit::Password);
    // The style sheet wants the character's code as a number, 42 for '*'; going through uchar
    // keeps codes above 127 from turning negative.
    c->line->setStyleSheet(QString("lineedit-password-character: %1").arg(int(uchar(mask))));
}

// ---- rings and lists ---------------------------------------------------------------------
int itemCount(int id) {
    Control* c = control(id);
    return c && c->combo ? c->combo->count() : 0;
}

void insertItem(int id, int index, const char* label, int value) {
    Control* c = control(id);
    if (!c || !c->combo) return;
    c->updating = true;
    // The first item put into an empty list becomes current and would overwrite what the operator
    // typed, so the text is saved and put back. While updating is set, the combo string's handlers
    // dispatch nothing.
    QString text = c->kind == Kind::ComboString ? c->combo->currentText() : QString();
    // An index outside the list, such as -1, appends.
    if (index < 0 || index > c->combo->count()) index = c->combo->count();
    c->combo->insertItem(index, QString::fromUtf8(label), value);
    if (c->kind == Kind::ComboString) c->combo->setEditText(text);
    c->updating = false;
}

void deleteItems(int id, int index, int count) {
    Control* c = control(id);
    if (!c || !c->combo || index < 0) return;
    c->updating = true;
    QString text = c->kind == Kind::ComboString ? c->combo->currentText() : QString();
    int n = c->combo->count();
    // A negative count deletes up to the end, and a count that is too large is cut: with 5 items,
    // index 3 and count 10, end is 5 and items 4 and 3 go.
    int end = count < 0 ? n : qMin(n, index + count);
    // Going backwards keeps the indices of the items still to be removed valid.
    for (int i = end - 1; i >= index; --i) c->combo->removeItem(i);
    if (c->kind == Kind::ComboString) c->combo->setEditText(text);
    c->updating = false;
}

void setItemLabel(int id, int index, const char* label) {
    Control* c = control(id);
    if (c && c->combo && index >= 0 && index < c->combo->count())
        c->combo->setItemText(index, QString::fromUtf8(label));
}

QString itemLabel(int id, int index) {
    Control* c = control(id);
    return c && c->combo ? c->combo->itemText(index) : QString();
}

int itemValue(int id, int index) {
    Control* c = control(id);
    // An index outside the list also gives 0, so the result cannot be told from an item whose
    // value is 0.
    return c && c->combo ? c->combo->itemData(index).toInt() : 0;
}

int itemIndexOf(int id, const char* label) {
    Control* c = control(id);
    // -1 means either no such label or no such list.
    return c && c->combo ? c->combo->findText(QString::fromUtf8(label), Qt::MatchExactly) : -1;
}

void makeComboBox(int id) {
    // String controls that need a list are built as combo strings by the panel tables;
    // this only makes sure the list part exists and is usable.
    Control* c = control(id);
    // A combo string is already built editable, so the call changes nothing there; a control
    // without a list part is left as it is.
    if (c && c->combo) c->combo->setEditable(true);
}

}  // namespace ui

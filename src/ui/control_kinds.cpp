// The widgets of each kind of control, one routine per kind.
#include "ui/control_kinds.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QValidator>

#include "ui/internal.h"
#include "ui/plots.h"
#include "ui/widgets.h"

namespace ui {

namespace {

// Numeric table cells take whole numbers in the unsigned 16-bit range.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                          const QModelIndex& i) const override {
        // The type stored in the cell picks the editor: buildTable puts a QString into text cells
        // and an int into numeric ones, and code that fills cells later must keep to that.
        if (i.data(Qt::EditRole).typeId() == QMetaType::QString)
            return QStyledItemDelegate::createEditor(parent, o, i);
        auto* s = new QSpinBox(parent);
        s->setRange(0, 65535);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        s->setFrame(false);
        return s;
    }
};

// A text field's whole number: digits only (no sign, blank or other script's digits), no
// more than the largest value has, and never above it. An empty field or one below the
// smallest value is not finished yet.
class WholeNumberValidator : public QValidator {
public:
    // digits_ is the length of hi written out, 5 for 65535. hi must not be negative, or its sign
    // would be counted as a digit.
    WholeNumberValidator(QObject* parent, qint64 lo, qint64 hi)
        : QValidator(parent), lo_(lo), hi_(hi), digits_(int(QString::number(hi).size())) {}
    State validate(QString& text, int&) const override {
        // Intermediate lets the field be emptied for retyping, while QLineEdit withholds its Enter
        // signal until the text is Acceptable.
        if (text.isEmpty()) return Intermediate;
        // Leading zeros count towards the length: with hi 65535, "000042" is refused although its
        // value would fit.
        if (text.size() > digits_) return Invalid;
        for (QChar ch : text)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return Invalid;
        const qint64 v = text.toLongLong();
        if (v > hi_) return Invalid;
        // With limits 10 and 500, "5" must stay typeable because "50" may follow, whereas "501"
        // was already refused above, since no further digit could bring it back into range.
        return v < lo_ ? Intermediate : Acceptable;
    }

private:
    qint64 lo_, hi_;
    int digits_;
};

}  // namespace

// The handlers connected here and in the other builders capture the bare Control pointer, so the
// Control must keep its address and live as long as its widget.
void buildButton(Control* c, QWidget* parent, const ControlDef& d) {
    const QString& label = c->labelText;
    auto* b = new QPushButton(label, parent);
    c->button = b;
    c->body = b;
    b->setFocusPolicy(Qt::TabFocus);
    if (d.kind == Kind::ToggleButton) {
        b->setCheckable(true);
        b->setChecked(d.initial != 0);
        // clicked comes from a press and not from setChecked, so setting the state from code
        // reports nothing. A toggle goes through dispatchChange because its value changes; a plain
        // button below has no value and sends only the commit.
        QObject::connect(b, &QPushButton::clicked, [c](bool) { dispatchChange(c); });
    } else {
        QObject::connect(b, &QPushButton::clicked, [c] {
            if (!c->updating) dispatch(c, EventCommit);
        });
    }
    // Without a colour in the definition the one already in the Control stays, and
    // applyButtonColor paints it either way.
    if (d.color >= 0) c->buttonColor = d.color;
    applyButtonColor(c);
}

void buildNumeric(Control* c, QWidget* parent, const ControlDef& d) {
    auto* s = new QDoubleSpinBox(parent);
    c->spin = s;
    c->body = s;
    // Decimals come first, because the spin box rounds range and value to the decimals it has at
    // that moment: with its default of two, 0.125 would lose its last digit.
    s->setDecimals(d.decimals);
    // The range has to precede the value: against the default maximum of 99.99 an initial 500
    // would be clamped.
    s->setRange(d.minValue, d.maxValue);
    s->setValue(d.initial);
    // With tracking off, typing 250 reports 250 once the entry is finished, not 2, 25 and 250 on
    // the way.
    s->setKeyboardTracking(false);
    s->setAlignment(Qt::AlignRight);
    // Connected last, so that setting the initial value above dispatches nothing.
    QObject::connect(s, &QDoubleSpinBox::valueChanged, [c](double) { dispatchChange(c); });
}

void buildNumericDisplay(Control* c, QWidget* parent, const ControlDef& d) {
    auto* v = new ValueDisplay(parent, d.decimals);
    c->display = v;
    c->body = v;
    v->setValue(d.initial);
    if (d.noNumber) v->clear();
    // A size of 0 leaves the widget's own font in place.
    if (d.fontSize > 0) {
        QFont f = v->font();
        f.setPixelSize(d.fontSize);
        f.setBold(true);
        v->setFont(f);
        v->setCentered(d.fontSize >= 40);  // the big read-from-a-distance displays
    }
}

void buildRing(Control* c, QWidget* parent, const ControlDef& d) {
    auto* cb = new QComboBox(parent);
    c->combo = cb;
    c->body = cb;
    for (int i = 0; i < d.itemCount; ++i)
        cb->addItem(QString::fromUtf8(d.items[i].label), d.items[i].value);
    // initial is an item's value, not its position: with values 1, 2 and 4, an initial 4 selects
    // index 2. A value not in the list falls back to the first item.
    int idx = cb->findData(int(d.initial));
    cb->setCurrentIndex(idx >= 0 ? idx : 0);
    // activated fires on the operator's choice, even of the item already shown, and not on
    // setCurrentIndex, so code can change the ring without a callback.
    QObject::connect(cb, &QComboBox::activated, [c](int) { dispatchChange(c); });
}

void buildSlider(Control* c, QWidget* parent, const ControlDef& d) {
    auto* box = new QWidget(parent);
    auto* s = new QSlider(Qt::Horizontal, box);
    auto* val = new QLabel(box);
    c->slider = s;
    c->sliderValue = val;
    c->body = box;
    s->setRange(int(d.minValue), int(d.maxValue));
    s->setValue(int(d.initial));
    // With tracking off, valueChanged waits until the handle is released, so a drag gives one
    // report; sliderMoved below keeps the number beside it running meanwhile.
    s->setTracking(false);
    // At a width of 200 the slider takes 0 to 154 and the number 158 to 200, with 4 pixels between
    // them.
    s->setGeometry(0, 0, d.width - 46, d.height);
    val->setGeometry(d.width - 42, 0, 42, d.height);
    val->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    val->setNum(int(d.initial));
    QObject::connect(s, &QSlider::sliderMoved, val, [val](int v) { val->setNum(v); });
    // This also covers keys and values set from code, for which sliderMoved does not fire, so the
    // number has to be updated here too.
    QObject::connect(s, &QSlider::valueChanged, [c](int v) {
        c->sliderValue->setNum(v);
        dispatchChange(c);
    });
    // The slider lies on top of the box that is the body, so it needs the control's event filter
    // itself.
    watchWidget(c, s);
}

void buildCheck(Control* c, QWidget* parent, const ControlDef& d) {
    const QString& label = c->labelText;
    QAbstractButton* b = d.kind == Kind::Switch
                             ? static_cast<QAbstractButton*>(new QCheckBox(label, parent))
                             : new QRadioButton(label, parent);
    // Radio buttons with the same parent exclude each other by default; switched off, checking one
    // leaves the others on the panel alone, and a second click unchecks it.
    b->setAutoExclusive(false);
    b->setChecked(d.initial != 0);
    c->check = b;
    c->body = b;
    QObject::connect(b, &QAbstractButton::clicked, [c](bool) { dispatchChange(c); });
}

void buildLineEdit(Control* c, QWidget* parent, const ControlDef& d) {
    auto* e = new QLineEdit(parent);
    c->line = e;
    c->body = e;
    if (d.text) e->setText(QString::fromUtf8(d.text));
    if (d.digitsOnly) {
        // The validator belongs to the line edit, which deletes it.
        e->setValidator(new WholeNumberValidator(e, qint64(d.minValue), qint64(d.maxValue)));
        // Enter and leaving the field confirm only a number: emptied, it confirms
        // nothing. Every edit is reported as a change, so what depends on the text
        // learns of an emptied field too.
        QObject::connect(e, &QLineEdit::textEdited, [c](const QString&) {
            if (!c->updating) dispatch(c, EventValueChanged);
        });
    }
    if (d.kind == Kind::StringDisplay) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        // The flag must agree with the read-only state set above: setOperable returns early when
        // nothing differs, so with the flag left true a later request to make the field operable
        // would be ignored.
        c->operable = false;
    }
    if (d.kind == Kind::Password) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet("lineedit-password-character: 42");
    }
    // Enter always commits; leaving the field commits when the text was edited.
    QObject::connect(e, &QLineEdit::returnPressed, [c] {
        // Enter raises returnPressed and then editingFinished. Clearing the flag first makes the
        // second handler return, also when the callback opens a pop-up that takes the focus;
        // otherwise one entry would commit twice.
        c->line->setModified(false);
        if (!c->updating) dispatch(c, EventCommit);
    });
    // A masked entry is confirmed with Enter only: leaving it (for its pop-up's OK,
    // say) must not try what was typed.
    QObject::connect(e, &QLineEdit::editingFinished, [c] {
        if (c->line->echoMode() == QLineEdit::Password) return;
        // setText clears the modified flag, so text put in by code is not committed when the
        // operator merely passes through the field.
        if (!c->line->isModified()) return;
        c->line->setModified(false);
        if (!c->updating) dispatch(c, EventCommit);
    });
}

void buildComboString(Control* c, QWidget* parent, const ControlDef& d) {
    auto* cb = new QComboBox(parent);
    // Only an editable combo box has a line edit; before this call lineEdit() returns null.
    cb->setEditable(true);
    // By default Enter would add the typed text to the list.
    cb->setInsertPolicy(QComboBox::NoInsert);
    c->combo = cb;
    // With line set as well as combo, setMaxTextLength and the other text-field routines work on
    // this control too.
    c->line = cb->lineEdit();
    c->body = cb;
    if (d.text) cb->setEditText(QString::fromUtf8(d.text));
    // Enter commits through the control's event filter (watchWidget below).
    QObject::connect(cb, &QComboBox::activated, [c](int) {
        // A choice from the list is committed here, so the flag is cleared to keep leaving the
        // field from committing it again.
        c->line->setModified(false);
        if (!c->updating) dispatch(c, EventCommit);
    });
    // Like the other text fields, leaving it commits what was typed.
    QObject::connect(cb->lineEdit(), &QLineEdit::editingFinished, [c] {
        if (!c->line->isModified()) return;
        c->line->setModified(false);
        if (!c->updating) dispatch(c, EventCommit);
    });
    watchWidget(c, cb->lineEdit());
}

void buildTextBox(Control* c, QWidget* parent, const ControlDef& d) {
    auto* t = new QPlainTextEdit(parent);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    if (d.text) t->setPlainText(QString::fromUtf8(d.text));
    c->textBox = t;
    c->body = t;
    // In a scroll area the viewport receives the mouse events, so the filter goes there and not on
    // the text box.
    watchWidget(c, t->viewport());
}

void buildBar(Control* c, QWidget* parent, const ControlDef& d) {
    auto* b = new BarWidget(parent, d.minValue, d.maxValue, d.color >= 0 ? d.color : 0x0000FF);
    b->setValue(d.initial);
    c->bar = b;
    c->body = b;
}

void buildLed(Control* c, QWidget* parent, const ControlDef& d) {
    const QString& label = c->labelText;
    const int onColor = d.color >= 0 ? d.color : 0x00FF00;
    auto* box = new QWidget(parent);
    auto* led = new LedWidget(box, onColor);
    // The lamp is a square of the control's height: at 120 by 16 it takes 16 by 16, and the
    // caption starts at 20 and is 100 wide.
    led->setGeometry(0, 0, d.height, d.height);
    led->setOn(d.initial != 0);
    c->led = led;
    c->body = box;
    if (!label.isEmpty()) {
        // The caption is a child of the body, so applyVisibility leaves it to follow the box.
        c->caption = new QLabel(label, box);
        c->caption->setGeometry(d.height + 4, 0, d.width - d.height - 4, d.height);
    }
    watchWidget(c, led);
}

void buildColorField(Control* c, QWidget* parent, const ControlDef& d) {
    // Without a colour the field starts at 0, black, whereas buildDecoration keeps -1 for none.
    c->colorValue = d.color >= 0 ? d.color : 0;
    c->field = new ColorSwatch(parent, c->colorValue);
    c->body = c->field;
}

void buildDecoration(Control* c, QWidget* parent, const ControlDef& d) {
    auto* f = new QFrame(parent);
    f->setAutoFillBackground(true);
    f->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    c->swatch = f;
    c->body = f;
    c->colorValue = d.color >= 0 ? d.color : -1;
    if (c->colorValue >= 0) {
        QPalette pal = f->palette();
        pal.setColor(QPalette::Window, rgbColor(c->colorValue));
        f->setPalette(pal);
    } else {
        // Without a colour the frame fills nothing, so the panel behind it stays visible.
        f->setAutoFillBackground(false);
    }
}

void buildColorNumeric(Control* c, QWidget* parent, const ControlDef& d) {
    auto* b = new ColorButton(parent, [c](int rgb) {
        // The value is stored before the change is reported, so a callback that reads the control
        // gets the new colour.
        c->colorValue = rgb;
        dispatchChange(c);
    });
    c->colorButton = b;
    c->body = b;
    c->colorValue = d.color >= 0 ? d.color : 0xFF0000;
    b->setColor(c->colorValue);
}

void buildGraph(Control* c, QWidget* parent, const ControlDef& d) {
    const QString& label = c->labelText;
    auto* g = new GraphPlot(parent, label, d.columnLabels);
    c->graph = g;
    c->body = g;
    g->onCursorCommit = [c] { dispatch(c, EventCommit); };
    // A graph given a range keeps it; one without follows what is plotted.
    if (d.maxValue > d.minValue && d.maxValue != 65535)
        g->setRanges(0, 4096, d.minValue, d.maxValue);
    else
        g->setAutoScale(true);
    // Equal width and height in the definition are what asks for a square plotting area.
    if (d.width == d.height) g->setSquareArea(true);
}

void buildStripChart(Control* c, QWidget* parent, const ControlDef& d) {
    const QString& label = c->labelText;
    auto* s =
        new StripChartPlot(parent, label, d.cols > 0 ? d.cols : 1, d.traceColors, d.traceNames);
    // The same rule as in buildGraph; without a usable range the chart keeps its own.
    if (d.maxValue > d.minValue && d.maxValue != 65535) s->setYRange(d.minValue, d.maxValue);
    c->chart = s;
    c->body = s;
}

void buildPicture(Control* c, QWidget* parent, const ControlDef&) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignCenter);
    c->picture = l;
    c->body = l;
}

void buildTextMessage(Control* c, QWidget* parent, const ControlDef& d) {
    const QString& label = c->labelText;
    auto* l = new QLabel(label, parent);
    // Stored in picture like a real picture, so code that sets text has to look at the kind, as
    // setLabel does.
    c->picture = l;
    c->body = l;
    if (d.fontSize > 0) {
        QFont f = l->font();
        f.setPixelSize(d.fontSize);
        l->setFont(f);
    }
}

void buildTable(Control* c, QWidget* parent, const ControlDef& d) {
    auto* t = new QTableWidget(d.rows, d.cols, parent);
    c->table = t;
    c->body = t;
    // A view does not take ownership of its delegate, so the table is made its parent to have it
    // deleted along.
    t->setItemDelegate(new CellDelegate(t));
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    t->verticalHeader()->setDefaultSectionSize(18);
    t->verticalHeader()->setMinimumSectionSize(16);
    t->horizontalHeader()->setMinimumSectionSize(12);
    t->horizontalHeader()->setFixedHeight(20);
    QFont hf = t->font();
    hf.setPixelSize(11);
    t->horizontalHeader()->setFont(hf);
    t->verticalHeader()->setFont(hf);
    for (int col = 0; col < d.cols; ++col) {
        QString label = d.columnLabels && d.columnLabels[col]
                            ? QString::fromUtf8(d.columnLabels[col])
                            : QString();
        auto* h = new QTableWidgetItem(label);
        h->setData(Qt::UserRole, label);  // the label kept while hidden
        t->setHorizontalHeaderItem(col, h);
    }
    const int numbered = d.leadRowLabel ? 1 : 0;  // rows before the numbered ones
    for (int row = 0; row < d.rows; ++row) {
        const QString label = row < numbered ? QString::fromUtf8(d.leadRowLabel)
                                             : QString::number(d.firstRowNumber + row - numbered);
        t->setVerticalHeaderItem(row, new QTableWidgetItem(label));
        for (int col = 0; col < d.cols; ++col) {
            auto* it = new QTableWidgetItem;
            // Even an empty text cell needs its QString: an item without data would get the number
            // editor from CellDelegate.
            if (d.textCells)
                it->setData(Qt::EditRole, QString());
            else
                it->setData(Qt::EditRole, int(d.initial));
            it->setTextAlignment(d.textCells ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                             : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            t->setItem(row, col, it);
        }
    }
    // Connected only after the cells are filled, so that building the table reports no edits.
    QObject::connect(t, &QTableWidget::itemChanged, [c](QTableWidgetItem* it) {
        if (c->updating) return;
        c->updating = true;
        // The changed cell becomes the current one before the change is reported, so a callback
        // asking for the active cell finds the edited one. updating is set around it because the
        // move raises currentCellChanged, which would otherwise send an EventActiveCellChange of
        // its own.
        c->table->setCurrentCell(it->row(), it->column());
        c->updating = false;
        dispatchChange(c);
    });
    QObject::connect(t, &QTableWidget::currentCellChanged, [c](int, int, int, int) {
        if (!c->updating) dispatch(c, EventActiveCellChange);
    });
    // As with the text box, mouse events arrive at the viewport.
    watchWidget(c, t->viewport());
}

}  // namespace ui

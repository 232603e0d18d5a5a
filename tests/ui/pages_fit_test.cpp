// Every page and window shows its labels, values, bars and graphs whole, in every state the
// mode routines put the pages in: label and value texts fit their widgets, framed indicators
// show their outline on all four sides, controls lie inside their panel and the visible ones
// leave each other alone, and the strip charts label their time axis up to the last sample.
// Each check runs with the windows at their default size and grown to 1600 x 1000; CTest runs
// this file at 100 % and again at 200 % scale (QT_SCALE_FACTOR=2).
#include <qcustomplot.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableWidget>
#include <QTextDocument>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "assist/teach_assist.h"
#include "common/globals.h"
#include "params/modes.h"
#include "params/visibility.h"
#include "support/app_fixture.h"
#include "support/scripted_responder.h"
#include "ui/internal.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"
#include "ui/widgets.h"

using namespace velmora;

namespace {

// Room a text keeps free on either side inside a frame, so it never touches it. A label
// has no frame: its text may take its whole strip.
constexpr int kTextMargin = 2;

// What the program writes into its display fields, beyond what the panels start with: the
// sensor's identification (the simulator's, and one of the full 36 characters), the link's
// messages, the longest error text, a server address, the device line of a USB adapter and
// of a number without a device, and the longest explanations of a port that would not open.
struct FieldText {
    int control;
    const char* text;
};
const FieldText kFieldTexts[] = {
    {DATAP_STATUS, "VELMORA SENSOR SIMULATOR V1.0"},
    {DATAP_STATUS, "VELMORA COLOUR SENSOR V3.2 SN 123456"},
    {DATAP_STATUS, "Server has closed connection!"},
    {DATAP_STATUS, "LINK CLOSED: TRY TO CONNECT"},
    {DATAP_STATUS, "FRAMES REJECTED: 4294967295"},
    {DATAP_STATUS, "UnableToEstablishConnection"},
    {DATAP_STATUS, "Connection to server failed"},
    {DATAP_SERVER, "255.255.255.255"},
    {INTERFACEP_STATUS, "VELMORA SENSOR SIMULATOR V1.0"},
    {INTERFACEP_STATUS, "Server has closed connection!"},
    {INTERFACEP_STATUS, "LINK CLOSED: TRY TO CONNECT"},
    {INTERFACEP_STATUS, "FRAMES REJECTED: 4294967295"},
    {INTERFACEP_STATUS, "Try to change Baudrate!"},
    {INTERFACEP_STATUS, "UnableToEstablishConnection"},
    {INTERFACEP_DEVICE,
     "/dev/ttyUSB0\nUSB-Serial Controller D, Prolific Technology Inc.\nserial number A50285BI"},
    {INTERFACEP_DEVICE,
     "/dev/ttyACM0\nArduino Uno, Arduino (www.arduino.cc)\n"
     "serial number 85736323838351F0E1C1"},
    {INTERFACEP_DEVICE, "No device has number 256.\nThe system lists 255 serial ports."},
    {INTERFACEP_CAUSE,
     "/dev/ttyUSB0: Permission denied.\nMake user operator a member of "
     "group \"dialout\" (sudo usermod -aG dialout operator), then log in again."},
    {INTERFACEP_CAUSE,
     "/dev/ttyUSB0: Permission denied.\nIts permissions (crw------- root "
     "dialout) keep user operator out: ask the administrator for access."},
    {INTERFACEP_CAUSE,
     "/dev/ttyUSB0: Permission error while locking the device.\nAnother "
     "program may be using it: close that program and try again."},
};

int advance(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

// Collects what does not fit, once per fault, named by control.
class Faults {
public:
    void add(const QString& where, const QString& what) {
        faults_.insert((where + ": " + what).toStdString());
    }
    // `text` in `font` within `room` pixels, `margin` left on both sides.
    void fits(const QString& where, const QString& text, const QFont& font, int room,
              int margin = kTextMargin) {
        const int need = advance(font, text) + 2 * margin;
        if (!text.isEmpty() && need > room)
            add(where, QString("\"%1\" needs %2 px, has %3").arg(text).arg(need).arg(room));
    }
    std::string report() const {
        std::string s;
        for (const std::string& f : faults_) s += "\n  " + f;
        return s;
    }
    bool empty() const { return faults_.empty(); }

private:
    std::set<std::string> faults_;
};

int lineEditRoom(QLineEdit* e) {
    QStyleOptionFrame o;
    o.initFrom(e);
    o.rect = e->rect();
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e);
    return r.width() - e->textMargins().left() - e->textMargins().right();
}

int comboRoom(QComboBox* cb) {
    QStyleOptionComboBox o;
    o.initFrom(cb);
    o.rect = cb->rect();
    o.editable = cb->isEditable();
    o.frame = cb->hasFrame();
    o.subControls = QStyle::SC_All;
    return cb->style()
        ->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, cb)
        .width();
}

int spinRoom(QAbstractSpinBox* s) {
    QStyleOptionSpinBox o;
    o.initFrom(s);
    o.rect = s->rect();
    o.frame = s->hasFrame();
    o.buttonSymbols = s->buttonSymbols();
    o.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    if (s->buttonSymbols() != QAbstractSpinBox::NoButtons)
        o.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    return s->style()
        ->subControlRect(QStyle::CC_SpinBox, &o, QStyle::SC_SpinBoxEditField, s)
        .width();
}

int buttonRoom(QPushButton* b) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.rect = b->rect();
    o.text = b->text();
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
}

// A framed indicator must show its outline on every side, in one colour that stands apart
// from what it frames: a sunken frame draws its lower and right edges in the light shade,
// which vanishes against a white field and reads as a field cut off on the right. The
// outline of a side is the first pixel, going inwards from the edge along the middle, that
// is not the panel's background.
void checkOutline(Faults& faults, const QString& name, QWidget* w) {
    const QImage img = w->grab().toImage();
    const int W = img.width(), H = img.height();
    const int band = 3 * int(std::ceil(w->devicePixelRatioF()));
    if (W < 2 * band + 2 || H < 2 * band + 2) return;
    const QRgb background = w->parentWidget()->palette().color(QPalette::Window).rgb();
    auto edge = [&](int x, int y, int dx, int dy) {
        for (int i = 0; i < band; ++i, x += dx, y += dy)
            if (img.pixel(x, y) != background) return img.pixel(x, y);
        return background;
    };
    const QRgb left = edge(0, H / 2, 1, 0), right = edge(W - 1, H / 2, -1, 0);
    const QRgb top = edge(W / 2, 0, 0, 1), bottom = edge(W / 2, H - 1, 0, -1);
    const QRgb inside = img.pixel(W / 4, H / 2);
    if (left != right || top != bottom || left != top)
        faults.add(name, QString("outline differs by side (left %1, right %2, top %3, bottom %4)")
                             .arg(left, 0, 16)
                             .arg(right, 0, 16)
                             .arg(top, 0, 16)
                             .arg(bottom, 0, 16));
    else if (left == inside || left == background)
        faults.add(name, "no outline apart from the field and its background");
}

// The texts each control shows fit it.
void checkTexts(Faults& faults, const ui::ControlDef& d, std::multimap<int, QString>& extra) {
    ui::Control* c = ui::control(d.id);
    const QString name = QString::fromUtf8(d.name);
    if (c->caption) {
        const QRect room = c->caption->contentsRect();
        faults.fits(name + " label", c->caption->text(), c->caption->font(), room.width(), 0);
        if (QFontMetrics(c->caption->font()).height() > room.height())
            faults.add(name + " label", "taller than its strip");
    }
    auto fitsNumbers = [&](const QString& where, const QFont& f, int room, int decimals) {
        for (double v : {d.minValue, d.maxValue, d.initial})
            faults.fits(where, QString::number(v, 'f', decimals), f, room);
    };
    // Check boxes and static texts say themselves what they need.
    auto fitsWhole = [&](QWidget* w, const QString& text) {
        const QSize need = w->sizeHint();
        if (need.width() > w->width() || need.height() > w->height())
            faults.add(name, QString("\"%1\" needs %2x%3, has %4x%5")
                                 .arg(text)
                                 .arg(need.width())
                                 .arg(need.height())
                                 .arg(w->width())
                                 .arg(w->height()));
    };
    auto range = extra.equal_range(d.id);
    switch (d.kind) {
        case ui::Kind::CommandButton:
        case ui::Kind::ToggleButton:
            faults.fits(name, c->button->text(), c->button->font(), buttonRoom(c->button));
            break;
        case ui::Kind::Numeric: {
            const int room = spinRoom(c->spin);
            for (double v : {c->spin->minimum(), c->spin->maximum()})
                faults.fits(name, c->spin->prefix() + c->spin->textFromValue(v) + c->spin->suffix(),
                            c->spin->font(), room);
            break;
        }
        case ui::Kind::NumericDisplay:
            // The number keeps 2 px from the left edge and 4 px from the right.
            fitsNumbers(name, c->display->font(), c->display->contentsRect().width() - 2,
                        d.decimals);
            break;
        case ui::Kind::Ring:
        case ui::Kind::ComboString:
            for (int i = 0; i < c->combo->count(); ++i)
                faults.fits(name, c->combo->itemText(i), c->combo->font(), comboRoom(c->combo));
            if (c->combo->isEditable())
                faults.fits(name, c->combo->currentText(), c->combo->font(), comboRoom(c->combo));
            break;
        case ui::Kind::Slider:
            fitsNumbers(name + " value", c->sliderValue->font(),
                        c->sliderValue->contentsRect().width(), 0);
            break;
        case ui::Kind::Switch:
        case ui::Kind::RadioButton:
            fitsWhole(c->check, c->check->text());
            break;
        case ui::Kind::String:
        case ui::Kind::StringDisplay:
        case ui::Kind::Password:
            faults.fits(name, c->line->displayText(), c->line->font(), lineEditRoom(c->line));
            for (auto it = range.first; it != range.second; ++it)
                faults.fits(name, it->second, c->line->font(), lineEditRoom(c->line));
            break;
        case ui::Kind::TextMessage:
            fitsWhole(c->picture, c->picture->text());
            break;
        case ui::Kind::TextBox: {
            // The text laid out as the box lays it out, in its font, width and margins: it
            // must need no more height than the box shows inside its frame (where no scroll
            // bar takes room), and no line may run over.
            QPlainTextEdit* box = c->textBox;
            const QSize room = box->contentsRect().size();
            auto fitsBox = [&](const QString& text) {
                QTextDocument doc;
                doc.setDefaultFont(box->font());
                doc.setDocumentMargin(box->document()->documentMargin());
                doc.setPlainText(text);
                doc.setTextWidth(room.width());
                const QSizeF need(doc.idealWidth(), doc.size().height());
                if (need.width() > room.width() || need.height() > room.height())
                    faults.add(name, QString("\"%1\" needs %2x%3, has %4x%5")
                                         .arg(text)
                                         .arg(std::ceil(need.width()))
                                         .arg(std::ceil(need.height()))
                                         .arg(room.width())
                                         .arg(room.height()));
            };
            fitsBox(box->toPlainText());
            for (auto it = range.first; it != range.second; ++it) fitsBox(it->second);
            break;
        }
        case ui::Kind::Table: {
            QHeaderView* h = c->table->horizontalHeader();
            const int margin = c->table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int col = 0; col < c->table->columnCount(); ++col)
                if (QTableWidgetItem* it = c->table->horizontalHeaderItem(col))
                    faults.fits(QString("%1 column %2").arg(name).arg(col + 1), it->text(),
                                h->font(), c->table->columnWidth(col) - 2 * margin);
            break;
        }
        default:
            break;
    }
}

// The rectangles of what shows on a panel: each visible control's body and label.
struct Piece {
    QString name;
    QRect rect;
};
std::vector<Piece> visiblePieces(int panel) {
    std::vector<Piece> pieces;
    QWidget* pw = ui::panelWidget(panel);
    const ui::PanelDef* def = ui::panel(panel)->def;
    for (int i = 0; i < def->controlCount; ++i) {
        const ui::ControlDef& d = def->controls[i];
        ui::Control* c = ui::control(d.id);
        if (d.kind == ui::Kind::Decoration) continue;  // frames drawn around other controls
        if (c->body->isVisibleTo(pw))
            pieces.push_back({QString::fromUtf8(d.name), c->body->geometry()});
        if (c->caption && c->caption->parentWidget() == pw && c->caption->isVisibleTo(pw) &&
            !c->caption->text().isEmpty()) {
            // Only the label's text takes room; its strip may run on beside it.
            QRect r = c->caption->geometry();
            r.setWidth(advance(c->caption->font(), c->caption->text()));
            pieces.push_back({QString::fromUtf8(d.name) + " label", r});
        }
    }
    return pieces;
}

void checkPanel(Faults& faults, int panel, std::multimap<int, QString>& extra) {
    const ui::PanelDef* def = ui::panel(panel)->def;
    const QRect area = ui::panelWidget(panel)->rect();
    for (int i = 0; i < def->controlCount; ++i) {
        const ui::ControlDef& d = def->controls[i];
        ui::Control* c = ui::control(d.id);
        const QString name = QString::fromUtf8(d.name);
        if (!area.contains(c->body->geometry()))
            faults.add(name, QString("lies outside %1").arg(def->name));
        if (c->caption && c->caption->parentWidget() == c->body->parentWidget() &&
            !area.contains(c->caption->geometry()))
            faults.add(name + " label", QString("lies outside %1").arg(def->name));
        checkTexts(faults, d, extra);
    }
    const std::vector<Piece> pieces = visiblePieces(panel);
    for (size_t a = 0; a < pieces.size(); ++a)
        for (size_t b = a + 1; b < pieces.size(); ++b)
            if (pieces[a].rect.intersects(pieces[b].rect))
                faults.add(pieces[a].name, "covers " + pieces[b].name);
}

std::vector<int> panelHandles() {
    std::vector<int> handles;
    for (int p = 0; p < ui::panelDefCount(); ++p) {
        const ui::PanelDef* def = ui::panelDefAt(p);
        if (def->controlCount > 0) handles.push_back(ui::panelOf(def->controls[0].id));
    }
    return handles;
}

// The size of every resizable window: its default (an empty size) or a large one.
class PagesFit : public test::PanelsTest, public testing::WithParamInterface<QSize> {
protected:
    std::multimap<int, QString> extra_;
    Faults faults_;
    test::ScriptedResponder popups_;  // warnings of the mode routines go here

    void SetUp() override {
        test::PanelsTest::SetUp();
        for (const FieldText& t : kFieldTexts) extra_.emplace(t.control, QString::fromUtf8(t.text));
        const QSize size = GetParam();
        if (size.isEmpty()) return;
        for (int32_t window : {mainpanel, colbigpanel, grpbigpanel, p3sidesview}) {
            ui::setPanelSize(window, size.width(), size.height());
            ASSERT_EQ(ui::panelWidget(window)->size(), size);
        }
    }
    void checkAll() {
        for (int h : panelHandles()) checkPanel(faults_, h, extra_);
    }
};

TEST_P(PagesFit, EveryPanelInEveryModeShowsItsTextsWholeAndItsControlsApart) {
    // Everything the data page can show at once: the trigger lamp and the group display too.
    ui::setValue(PARAP1_TRIGGER, 1);
    InitTrigger();
    ui::setValue(PARAP2_COLORGROUPS, 1);
    InitColorGroups();
    for (int calc = 0; calc <= 3; ++calc) {
        for (int eval = 0; eval <= 3; ++eval) {
            ui::setValue(PARAP1_CALCMODE, calc);
            ui::setValue(PARAP1_EVALMODE, eval);
            InitCalcMode();
            InitEvalMode();
            InitTeachPanel();
            for (int source = 0; source <= 3; ++source) {
                ui::setValue(DATAP_SOURCE, source);
                DispVis();
                checkAll();
            }
        }
    }
    // Both transports: the port number or the server in the same place.
    ui::setVisible(DATAP_COMPORT, false);
    ui::setVisible(DATAP_SERVER, true);
    // A serial port that would not open: the explanation under the status shows.
    ui::setVisible(INTERFACEP_CAUSE, true);
    checkAll();
    EXPECT_TRUE(faults_.empty()) << faults_.report();
}

TEST_P(PagesFit, PagesLieInsideTheMainWindow) {
    const QWidget* main = ui::panelWidget(ui::mainWindowHandle());
    for (int h : panelHandles()) {
        QWidget* w = ui::panelWidget(h);
        if (w->parentWidget() != main) continue;
        EXPECT_TRUE(main->rect().contains(w->geometry())) << ui::panel(h)->def->name;
    }
}

TEST_P(PagesFit, DisplaysBarsAndSwatchesAreOutlinedOnEverySide) {
    for (int p = 0; p < ui::panelDefCount(); ++p) {
        const ui::PanelDef* def = ui::panelDefAt(p);
        for (int i = 0; i < def->controlCount; ++i) {
            const ui::ControlDef& d = def->controls[i];
            if (d.kind == ui::Kind::NumericDisplay || d.kind == ui::Kind::Bar ||
                d.kind == ui::Kind::ColorField)
                checkOutline(faults_, QString::fromUtf8(d.name), ui::controlWidget(d.id));
        }
    }
    EXPECT_TRUE(faults_.empty()) << faults_.report();
}

// A strip chart holds its samples at 0 .. n-1: the time axis covers them all and carries a
// label at (or just past) the last one, inside the chart.
TEST_P(PagesFit, StripChartsLabelTheirTimeAxisToTheLastSample) {
    const int charts[] = {DATAP_CHART_RGB, DATAP_CHART_INT, P3SIDESVIEW_CHART_RGB};
    for (int chart : charts) {
        ui::showPanel(ui::panelOf(chart));
        ui::setVisible(chart, true);
        auto* plot = qobject_cast<QCustomPlot*>(ui::controlWidget(chart));
        ASSERT_NE(plot, nullptr);
        for (int n : {100, 37, 250}) {
            SCOPED_TRACE(testing::Message() << "chart " << chart << ", " << n << " samples");
            ui::setPointsPerScreen(chart, n);
            plot->replot(QCustomPlot::rpImmediateRefresh);
            const QCPRange range = plot->xAxis->range();
            EXPECT_LE(range.lower, 0);
            EXPECT_GE(range.upper, n - 1);
            const QVector<double> ticks = plot->xAxis->tickVector();
            const QVector<QString> labels = plot->xAxis->tickVectorLabels();
            ASSERT_FALSE(ticks.isEmpty());
            EXPECT_EQ(ticks.first(), 0);
            EXPECT_GE(ticks.last(), n - 1) << "last label " << labels.last().toStdString();
            EXPECT_LE(ticks.last(), range.upper);
            const double right = plot->xAxis->coordToPixel(ticks.last()) +
                                 advance(plot->xAxis->tickLabelFont(), labels.last()) / 2.0;
            EXPECT_LE(right, plot->width()) << "last label runs off the chart";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PagesFit, testing::Values(QSize(), QSize(1600, 1000)),
                         [](const testing::TestParamInfo<QSize>& size) {
                             return size.param.isEmpty() ? std::string("Default")
                                                         : std::string("Large");
                         });

}  // namespace

#include "ui/widgets.h"

#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ui/internal.h"

namespace ui {

// A sunken panel draws its lower and right edges in the light shade, which vanishes against
// a white field: the field then looks cut off on the right. Displays, bars and colour fields
// get one grey line on every side instead, the grey of the entry fields' outline. The line
// is the frame's window-text colour, which none of them uses for anything else (a display
// writes its number in the text colour; a colour field changes only its window colour).
void outlineFrame(QFrame* f) {
    f->setFrameStyle(QFrame::Box | QFrame::Plain);
    f->setLineWidth(1);
    QPalette pal = f->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Active, QPalette::Window).darker(140));
    f->setPalette(pal);
}

// The frame's one grey line (outlineFrame), without a trip through the style. Filled, not
// drawn with a pen: a one-pixel pen at 200 % covers half of the outer pixel row, and an opaque
// widget leaves the other half as it was.
namespace {
void paintOutline(QPainter& p, const QWidget* w) {
    const QColor line = w->palette().color(QPalette::WindowText);
    const QRect r = w->rect();
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), line);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), line);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), line);
}
}  // namespace

// Displays and bars cover their whole area: Qt need not paint what lies below them first.
ValueDisplay::ValueDisplay(QWidget* parent, int decimals) : QFrame(parent), decimals_(decimals) {
    outlineFrame(this);
    format();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The sensor's noise changes most values in digits a display does not show: such a value is
// kept, and nothing is drawn for it.
void ValueDisplay::setValue(double v) {
    if (v == value_ && hasValue_) return;
    value_ = v;
    const bool shown = hasValue_;
    hasValue_ = true;
    if (format() || !shown) update();
}

void ValueDisplay::setDecimals(int d) {
    decimals_ = d;
    format();
    update();
}

bool ValueDisplay::format() {
    char text[sizeof text_];
    int n = std::snprintf(text, sizeof text, "%.*f", decimals_, value_);
    if (n < 0) n = 0;
    if (n >= int(sizeof text)) n = int(sizeof text) - 1;
    if (n == textLength_ && std::memcmp(text, text_, size_t(n)) == 0) return false;
    std::memcpy(text_, text, size_t(n) + 1);
    textLength_ = n;
    return true;
}

void ValueDisplay::clear() {
    if (!hasValue_) return;
    value_ = 0;
    hasValue_ = false;
    format();
    update();
}

void ValueDisplay::setBackground(int rgb) {
    if (rgb == background_) return;
    background_ = rgb;
    update();
}

void ValueDisplay::changeEvent(QEvent* e) {
    QFrame::changeEvent(e);
    if (e->type() == QEvent::FontChange) glyphs_ = QImage();
}

void ValueDisplay::makeGlyphs(const QRect& r, const QColor& bg, const QColor& fg) {
    const QFontMetricsF fm(font());
    double x = 0;
    for (int i = 0; i < kGlyphCount; ++i) {
        glyphX_[i] = x;
        glyphW_[i] = fm.horizontalAdvance(QChar(kGlyphChars[i]));
        x += std::ceil(glyphW_[i]) + 1;
    }
    const qreal ratio = devicePixelRatioF();
    glyphs_ = QImage(QSize(int(std::ceil(x * ratio)), int(std::ceil(r.height() * ratio))),
                     QImage::Format_RGB32);
    glyphs_.setDevicePixelRatio(ratio);
    glyphs_.fill(bg);
    QPainter p(&glyphs_);
    p.setFont(font());
    p.setPen(fg);
    for (int i = 0; i < kGlyphCount; ++i)
        p.drawText(QRectF(glyphX_[i], 0, glyphW_[i] + 1, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QString(QChar(kGlyphChars[i])));
    glyphBg_ = bg.rgb();
    glyphFg_ = fg.rgb();
    glyphHeight_ = r.height();
}

void ValueDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = contentsRect();
    const QColor bg = background_ < 0 ? palette().base().color() : rgbColor(background_);
    const QColor fg = isEnabled() ? palette().text().color()
                                  : palette().color(QPalette::Disabled, QPalette::Text);
    p.fillRect(r, bg);
    if (hasValue_) {
        const char* text = text_;
        const int n = textLength_;
        int index[sizeof text_];
        double width = 0;
        bool known = n > 0;
        for (int i = 0; known && i < n; ++i) {
            const char* at = std::strchr(kGlyphChars, text[i]);
            known = at && *at;
            if (known) {
                index[i] = int(at - kGlyphChars);
                width += glyphW_[index[i]];
            }
        }
        const QRect tr = r.adjusted(2, 0, -4, 0);
        if (known) {
            if (glyphs_.isNull() || glyphBg_ != bg.rgb() || glyphFg_ != fg.rgb() ||
                glyphHeight_ != r.height() || glyphs_.devicePixelRatio() != devicePixelRatioF()) {
                makeGlyphs(r, bg, fg);
                width = 0;
                for (int i = 0; i < n; ++i) width += glyphW_[index[i]];
            }
            double x = centered_ ? tr.left() + (tr.width() - width) / 2 : tr.right() + 1 - width;
            const qreal ratio = glyphs_.devicePixelRatio();
            p.setClipRect(r);
            for (int i = 0; i < n; ++i) {
                const int g = index[i];
                p.drawImage(QPointF(std::round(x), r.top()), glyphs_,
                            QRectF(glyphX_[g] * ratio, 0, std::ceil(glyphW_[g]) * ratio,
                                   glyphHeight_ * ratio));
                x += glyphW_[g];
            }
            p.setClipping(false);
        } else {
            p.setPen(fg);
            p.setFont(font());
            p.drawText(tr, (centered_ ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter,
                       QString::fromLatin1(text, n));
        }
    }
    paintOutline(p, this);
}

BarWidget::BarWidget(QWidget* parent, double minValue, double maxValue, int rgb)
    : QFrame(parent), min_(minValue), max_(maxValue), rgb_(rgb) {
    outlineFrame(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// A value that leaves the bar's height as it is draws nothing.
void BarWidget::setValue(double v) {
    if (v == value_) return;
    const int before = filledHeight();
    value_ = v;
    if (filledHeight() != before) update();
}

int BarWidget::filledHeight() const {
    const double span = max_ - min_;
    double f = span > 0 ? (value_ - min_) / span : 0;
    f = f < 0 ? 0 : (f > 1 ? 1 : f);
    return int(contentsRect().height() * f + 0.5);
}

void BarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = contentsRect();
    p.fillRect(r, palette().base());
    const int h = filledHeight();
    p.fillRect(QRect(r.left(), r.bottom() - h + 1, r.width(), h), rgbColor(rgb_));
    paintOutline(p, this);
}

ColorSwatch::ColorSwatch(QWidget* parent, int rgb) : QFrame(parent), rgb_(rgb) {
    outlineFrame(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColorSwatch::setColor(int rgb) {
    if (rgb == rgb_) return;
    rgb_ = rgb;
    update(contentsRect());
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(contentsRect(), rgbColor(rgb_));
    paintOutline(p, this);
}

LedWidget::LedWidget(QWidget* parent, int onRgb) : QWidget(parent), onRgb_(onRgb) {}

void LedWidget::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    update();
}

void LedWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    int d = qMin(width(), height()) - 2;
    QRectF r(1, (height() - d) / 2.0, d, d);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(on_ ? rgbColor(onRgb_) : QColor(0x50, 0x50, 0x50));
    p.drawEllipse(r);
}

namespace {
const int kPalette[16] = {0xFF0000, 0x80FF00, 0x0000FF, 0x000000, 0xFF80C0, 0xFFFF00,
                          0x808000, 0x800080, 0x80FFFF, 0xFF0080, 0x400080, 0xFF00FF,
                          0x008000, 0x408080, 0x800000, 0xFFFFFF};
}

ColorButton::ColorButton(QWidget* parent, std::function<void(int)> picked)
    : QPushButton(parent), picked_(std::move(picked)) {
    auto* menu = new QMenu(this);
    auto* grid = new QWidget(menu);
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < 16; ++i) {
        auto* b = new QToolButton(grid);
        b->setFixedSize(20, 20);
        b->setStyleSheet(QString("background:#%1").arg(kPalette[i], 6, 16, QChar('0')));
        int rgb = kPalette[i];
        connect(b, &QToolButton::clicked, this, [this, menu, rgb] {
            menu->close();
            setColor(rgb);
            if (picked_) picked_(rgb);
        });
        layout->addWidget(b, i / 8, i % 8);
    }
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(grid);
    menu->addAction(action);
    menu->addAction("Other...", this, [this] {
        if (popupsEnded()) return;
        QColor c = QColorDialog::getColor(rgbColor(rgb_), this);
        if (!c.isValid() || popupsEnded()) return;
        setColor(toRgb(c));
        if (picked_) picked_(rgb_);
    });
    setMenu(menu);
}

void ColorButton::setColor(int rgb) {
    if (rgb == rgb_) return;
    rgb_ = rgb;
    update();
}

void ColorButton::paintEvent(QPaintEvent* e) {
    QPushButton::paintEvent(e);
    QPainter p(this);
    QRect r = rect().adjusted(5, 5, -18, -5);
    p.fillRect(r, rgbColor(rgb_));
    p.setPen(Qt::black);
    p.drawRect(r);
}

}  // namespace ui

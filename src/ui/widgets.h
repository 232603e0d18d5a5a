// Small painted widgets of the toolkit: numeric displays, bars, lamps, colour chooser.
// They repaint only when their value changes, so a live frame costs little.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPushButton>

namespace ui {

// Gives a frame one grey line on every side, as the entry fields have.
void outlineFrame(QFrame* f);

// A read-only number, painted right-aligned on a coloured background. It can also show no
// number at all, until its next value.
class ValueDisplay : public QFrame {
public:
    explicit ValueDisplay(QWidget* parent, int decimals);
    void setValue(double v);
    double value() const { return value_; }
    void clear();  // no number shown; value() reads 0 until the next setValue
    bool hasValue() const { return hasValue_; }
    void setBackground(int rgb);  // -1 = default
    void setDecimals(int d);
    void setCentered(bool on) {
        centered_ = on;
        update();
    }
    QSize sizeHint() const override { return {60, 24}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    // The characters of a number, drawn once on the display's background: a new value is
    // a few copies from this picture, not a text layout.
    static constexpr char kGlyphChars[] = "0123456789-.";
    static constexpr int kGlyphCount = int(sizeof kGlyphChars) - 1;
    void makeGlyphs(const QRect& r, const QColor& bg, const QColor& fg);
    // Formats the value; true when the text shown changes.
    bool format();

    double value_ = 0;
    bool hasValue_ = true;
    int decimals_ = 0;
    int background_ = -1;
    bool centered_ = false;
    char text_[48] = "0";  // the value as shown; a value with the same text is not drawn again
    int textLength_ = 1;
    QImage glyphs_;
    QRgb glyphBg_ = 0, glyphFg_ = 0;
    int glyphHeight_ = 0;
    double glyphX_[kGlyphCount] = {}, glyphW_[kGlyphCount] = {};
};

// A vertical bar filled from the bottom in proportion to its value.
class BarWidget : public QFrame {
public:
    BarWidget(QWidget* parent, double minValue, double maxValue, int rgb);
    void setValue(double v);
    double value() const { return value_; }
    void setRange(double lo, double hi) {
        min_ = lo;
        max_ = hi;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int filledHeight() const;  // pixels of the bar in its colour

    double value_ = 0, min_ = 0, max_ = 4095;
    int rgb_;
};

// A colour field: its whole area in one colour, with the displays' grey outline.
class ColorSwatch : public QFrame {
public:
    ColorSwatch(QWidget* parent, int rgb);
    void setColor(int rgb);
    int color() const { return rgb_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int rgb_;
};

// A round lamp: lit in its colour when the value is non-zero, dark otherwise.
class LedWidget : public QWidget {
public:
    LedWidget(QWidget* parent, int onRgb);
    void setOn(bool on);
    bool isOn() const { return on_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool on_ = false;
    int onRgb_;
};

// A button showing a colour; a click offers a palette and "Other..." for any colour.
class ColorButton : public QPushButton {
public:
    ColorButton(QWidget* parent, std::function<void(int)> picked);
    void setColor(int rgb);
    int color() const { return rgb_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int rgb_ = 0;
    std::function<void(int)> picked_;
};

}  // namespace ui

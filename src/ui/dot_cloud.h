// Dots on a graph, drawn incrementally: the dots already drawn stay in an image of the plot
// area, and a new dot is painted into that image alone. A graph of 60,000 dots therefore
// takes and shows the next dot as quickly as an empty one; only a new axis range or size
// paints all dots again.
#pragma once

#include <qcustomplot.h>

#include <QImage>
#include <vector>

namespace ui {

class DotCloud : public QCPLayerable {
public:
    DotCloud(QCustomPlot* plot, QCPAxis* xAxis, QCPAxis* yAxis, QCPLayer* layer);

    void add(double x, double y, int rgb);
    void clear();            // keeps the room reserved
    void reserve(int dots);  // room for this many dots, so adding never allocates
    int count() const { return int(dots_.size()); }
    int colourCount() const { return int(colours_.size()); }  // distinct colours in use
    // The dot nearest to (x, y) in pixels; false when there is none.
    bool nearest(double x, double y, double* px, double* py) const;
    // Paints the dots onto the plot area: those not yet in the picture of the area first.
    void paintOnto(QCPPainter* painter);

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;
    QRect clipRect() const override;

private:
    struct Dot {
        double x, y;
        QRgb colour;
    };
    void paintDot(const Dot& d);

    QCPAxis* x_;
    QCPAxis* y_;
    std::vector<Dot> dots_;
    std::vector<int> colours_;
    QImage cache_;  // the plot area with dots 0..drawn_-1 painted
    size_t drawn_ = 0;
    QRect area_;  // plot area and ranges the cache was painted for
    QCPRange xRange_, yRange_;
};

}  // namespace ui

/*
 * Keeps coloured points in axis coordinates and shows them through an image laid over the plot
 * area. add() only stores a dot; the painting waits for draw(), which hands over to paintOnto().
 * There drawn_ tells how many of the stored dots the image already holds, and painting goes on
 * from that index. Dots, counter and image must therefore be reset together, as clear() does.
 */
#include "ui/dot_cloud.h"

#include <cmath>
#include <limits>

namespace ui {

DotCloud::DotCloud(QCustomPlot* plot, QCPAxis* xAxis, QCPAxis* yAxis, QCPLayer* layer)
    : QCPLayerable(plot), x_(xAxis), y_(yAxis) {
    setLayer(layer);
}

void DotCloud::add(double x, double y, int rgb) {
    if (std::isnan(x) || std::isnan(y)) return;
    dots_.push_back({x, y, 0xFF000000u | QRgb(rgb & 0xFFFFFF)});
    bool known = false;
    for (int c : colours_) known = known || c == rgb;
    if (!known) colours_.push_back(rgb);
}

void DotCloud::clear() {
    dots_.clear();
    colours_.clear();
    drawn_ = 0;
    cache_.fill(Qt::transparent);
}

void DotCloud::reserve(int dots) {
    if (dots > 0) dots_.reserve(size_t(dots));
}

bool DotCloud::nearest(double x, double y, double* px, double* py) const {
    // Distances are compared in pixels so both axes weigh alike.
    const double cx = x_->coordToPixel(x), cy = y_->coordToPixel(y);
    double best = std::numeric_limits<double>::infinity();
    for (const Dot& d : dots_) {
        const double dx = x_->coordToPixel(d.x) - cx, dy = y_->coordToPixel(d.y) - cy;
        const double dist = dx * dx + dy * dy;
        // On equal distances the dot added first wins, and squared distances are enough for
        // comparing.
        if (dist < best) {
            best = dist;
            *px = d.x;
            *py = d.y;
        }
    }
    return !dots_.empty();
}

void DotCloud::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    applyAntialiasingHint(painter, false, QCP::aeScatters);
}

QRect DotCloud::clipRect() const { return x_->axisRect()->rect(); }

// A dot is a 3 x 3 square written straight into the image: no painter, no allocation.
void DotCloud::paintDot(const Dot& d) {
    // Axis pixels count from the plot's corner, the image from the area's: pixel 57.6 with the
    // area's left at 50 gives column 8, so columns 7 to 9 are painted. area_ must be current.
    const int cx = int(std::lround(x_->coordToPixel(d.x))) - area_.left();
    const int cy = int(std::lround(y_->coordToPixel(d.y))) - area_.top();
    for (int row = cy - 1; row <= cy + 1; ++row) {
        if (row < 0 || row >= cache_.height()) continue;
        auto* line = reinterpret_cast<QRgb*>(cache_.scanLine(row));
        for (int col = cx - 1; col <= cx + 1; ++col)
            if (col >= 0 && col < cache_.width()) line[col] = d.colour;
    }
}

void DotCloud::draw(QCPPainter* painter) { paintOnto(painter); }

void DotCloud::paintOnto(QCPPainter* painter) {
    if (dots_.empty()) return;
    const QRect area = x_->axisRect()->rect();
    if (area.isEmpty()) return;
    // The first call also ends up here, as the empty image has no size yet.
    if (cache_.size() != area.size() || area != area_ || x_->range() != xRange_ ||
        y_->range() != yRange_) {
        // Another scale or size: every dot moves, paint them all again.
        if (cache_.size() != area.size())
            cache_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        // Needed after a resize too, because a new QImage starts with undefined pixels.
        cache_.fill(Qt::transparent);
        area_ = area;
        xRange_ = x_->range();
        yRange_ = y_->range();
        drawn_ = 0;
    }
    for (; drawn_ < dots_.size(); ++drawn_) paintDot(dots_[drawn_]);
    painter->drawImage(area.topLeft(), cache_);
}

}  // namespace ui

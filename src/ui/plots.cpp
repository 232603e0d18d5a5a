#include "ui/plots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/internal.h"

namespace ui {

namespace {

QCPTextElement* addTitle(QCustomPlot* plot, const QString& title) {
    plot->plotLayout()->insertRow(0);
    auto* t = new QCPTextElement(plot, title, QFont(plot->font().family(), 9, QFont::Bold));
    plot->plotLayout()->addElement(0, 0, t);
    plot->plotLayout()->setRowStretchFactor(0, 0.01);
    if (title.isEmpty()) t->setVisible(false);
    return t;
}

void compactAxes(QCustomPlot* plot) {
    QFont f(plot->font().family(), 7);
    for (QCPAxis* a : {plot->xAxis, plot->yAxis}) {
        a->setTickLabelFont(f);
        a->setLabelFont(f);
        a->setPadding(2);
    }
    plot->setNoAntialiasingOnDrag(true);
}

constexpr int kRefreshMs = 16;  // one display refresh at 60 Hz

// A step of 1, 2, 2.5 or 5 times a power of ten that cuts `span` into at most five parts.
double roundTickStep(double span) {
    if (span <= 0) return 1;
    const double raw = span / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * magnitude >= raw) return m * magnitude;
    return 10 * magnitude;
}

}  // namespace

QCPLegend* addLegendRow(QCustomPlot* plot, int row, const QList<QCPAbstractPlottable*>& named) {
    auto* legend = new QCPLegend;
    auto* line = new QCPLayoutGrid;
    plot->plotLayout()->insertRow(row);
    plot->plotLayout()->addElement(row, 0, line);
    plot->plotLayout()->setRowStretchFactor(row, 0.01);
    // Empty cells either side take the width the names do not need.
    line->addElement(0, 0, new QCPLayoutElement(plot));
    line->addElement(0, 1, legend);
    line->addElement(0, 2, new QCPLayoutElement(plot));
    line->setColumnStretchFactor(1, 0.001);
    line->setMargins(QMargins(0, 0, 0, 0));
    legend->setLayer(QLatin1String("legend"));
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    legend->setBorderPen(Qt::NoPen);
    legend->setBrush(Qt::NoBrush);
    legend->setFont(QFont(plot->font().family(), 8));
    legend->setIconSize(18, 8);
    legend->setMargins(QMargins(2, 0, 2, 0));
    legend->setColumnSpacing(12);
    legend->setSelectableParts(QCPLegend::spNone);
    for (QCPAbstractPlottable* p : named) legend->addItem(new QCPPlottableLegendItem(legend, p));
    legend->setVisible(true);
    return legend;
}

LivePlot::LivePlot(QWidget* parent) : QCustomPlot(parent) {
    setPlottingHint(QCP::phFastPolylines, true);
    setPlottingHint(QCP::phImmediateRefresh,
                    false);  // drawn buffers reach the screen with the next paint
    setNotAntialiasedElements(QCP::aeAll);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every paint copies the opaque picture
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { drawDue(); });
    // Any replot (ours, or the plot's own on a resize) leaves new buffers behind.
    QObject::connect(this, &QCustomPlot::afterReplot, this, [this] { baseStale_ = true; });
    sinceLast_.start();
}

void LivePlot::requestReplot() {
    due_ = true;
    if (!isVisible()) return;  // drawn when shown
    if (drawingWaitsForRest()) {
        drawAtRest(this);
        return;
    }
    if (timer_.isActive()) return;  // already on its way
    const qint64 since = sinceLast_.elapsed();
    timer_.start(since >= kRefreshMs ? 0 : int(kRefreshMs - since));
}

QRect LivePlot::plotArea() {
    if (!area_) area_ = axisRect();
    return area_ ? area_->rect() : QRect();
}

void LivePlot::liveChanged() {
    if (isVisible() && !isFrozen()) update(plotArea());
}

void LivePlot::drawDue() {
    timer_.stop();
    if (!due_ || isFrozen()) return;
    due_ = false;
    sinceLast_.restart();
    replot(QCustomPlot::rpQueuedRefresh);
}

// The buffers below the live content, once, onto an opaque picture: a paint then copies
// what it needs of it instead of blending every buffer over the whole widget.
void LivePlot::composeBase() {
    const double ratio = bufferDevicePixelRatio();
    const QSize size = (QSizeF(viewport().size()) * ratio).toSize();
    if (base_.size() != size) base_ = QImage(size, QImage::Format_RGB32);
    base_.setDevicePixelRatio(ratio);
    QCPPainter p(&base_);
    p.fillRect(QRect(QPoint(0, 0), viewport().size()), mBackgroundBrush);
    for (const QSharedPointer<QCPAbstractPaintBuffer>& buffer : mPaintBuffers) buffer->draw(&p);
    p.end();
    baseStale_ = false;
}

void LivePlot::setFrozen(bool on) {
    if (on == isFrozen()) return;
    if (on) {
        frozen_ = picture();
    } else {
        frozen_ = QPixmap();
        requestReplot();  // whatever came while frozen
    }
    update();
}

void LivePlot::paintEvent(QPaintEvent* e) {
    if (isFrozen()) {
        QPainter p(this);
        p.fillRect(rect(), mBackgroundBrush);
        p.drawPixmap(0, 0, frozen_);
        return;
    }
    drawDue();  // whatever changed since the last drawing is shown now
    if (baseStale_ || base_.isNull()) composeBase();
    QCPPainter p(this);
    const double ratio = base_.devicePixelRatio();
    for (const QRect& r : e->region())
        p.drawImage(r, base_, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    const QRect plot = plotArea();
    if ((plot & e->region().boundingRect()).isEmpty()) return;
    p.setClipRect(plot);
    p.setAntialiasing(false);
    paintLive(p);
}

void LivePlot::showEvent(QShowEvent* e) {
    QCustomPlot::showEvent(e);
    if (due_) requestReplot();
}

GraphPlot::GraphPlot(QWidget* parent, const QString& title, const char* const* axisTitles)
    : LivePlot(parent) {
    compactAxes(this);
    if (axisTitles) {
        if (axisTitles[0]) xAxis->setLabel(axisTitles[0]);
        if (axisTitles[1]) yAxis->setLabel(axisTitles[1]);
    }
    title_ = addTitle(this, title);
    dots_ = new DotCloud(this, xAxis, yAxis, layer("main"));
    dots_->setVisible(false);                                        // painted live, see paintLive
    for (QCPAxis* a : {xAxis, yAxis}) a->ticker()->setTickCount(4);  // labels never collide
    xAxis->setRange(0, 4096);
    yAxis->setRange(0, 4096);
}

GraphPlot::Series& GraphPlot::seriesFor(int rgb, int thickness) {
    for (Series& s : series_)
        if (s.rgb == rgb && s.thickness == thickness) return s;
    auto* curve = new QCPCurve(xAxis, yAxis);
    curve->setSelectable(QCP::stNone);
    curve->setPen(QPen(rgbColor(rgb), thickness));
    series_.push_back({curve, rgb, thickness, 0, 0, false, 0});
    return series_.back();
}

int GraphPlot::plotLine(const double* x, const double* y, int n, int rgb, int thickness) {
    if (n <= 0) return nextHandle_++;
    Series& s = seriesFor(rgb, thickness < 1 ? 1 : thickness);
    int first = 0;
    if (s.hasLast && s.lastX == x[0] && s.lastY == y[0]) {
        first = 1;  // continues the previous piece
    } else if (s.hasLast) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        s.curve->addData(s.t++, nan, nan);  // a gap between unconnected pieces
    }
    for (int i = first; i < n; ++i) {
        s.curve->addData(s.t++, x[i], y[i]);
        grow(x[i], y[i]);
    }
    s.lastX = x[n - 1];
    s.lastY = y[n - 1];
    s.hasLast = true;
    changed();
    return nextHandle_++;
}

void GraphPlot::setLinePoints(int first, const double* x, const double* y, int n, int total,
                              int rgb, int thickness) {
    Series& s = seriesFor(rgb, thickness < 1 ? 1 : thickness);
    QCPCurveDataContainer& d = *s.curve->data();
    if (total < 0) total = 0;
    if (d.size() > total) d.removeAfter(total - 0.5);  // the sort key is the point's index
    if (first < 0 || first > d.size()) return;         // no holes
    for (int i = 0; i < n && first + i < total; ++i) {
        const int at = first + i;
        if (at < d.size()) {
            auto it = d.begin() + at;
            it->key = x[i];
            it->value = y[i];
        } else {
            d.add(QCPCurveData(at, x[i], y[i]));
        }
        grow(x[i], y[i]);
    }
    // A piece drawn with plotLine afterwards starts apart from these.
    s.hasLast = false;
    s.t = d.size();
    changed();
}

int GraphPlot::plotPoint(double x, double y, int rgb) {
    dots_->add(x, y, rgb);
    // Within the ranges only the plot area is painted again, with just the new dot added.
    if (grow(x, y))
        changed();
    else
        liveChanged();
    return nextHandle_++;
}

int GraphPlot::plotArc(double x1, double y1, double x2, double y2, int rgb) {
    auto* e = new QCPItemEllipse(this);
    e->topLeft->setCoords(qMin(x1, x2), qMax(y1, y2));
    e->bottomRight->setCoords(qMax(x1, x2), qMin(y1, y2));
    e->setPen(QPen(rgbColor(rgb), 1));
    e->setBrush(Qt::NoBrush);
    e->setSelectable(false);
    changed();
    return nextHandle_++;
}

int GraphPlot::plotRectangle(double x1, double y1, double x2, double y2, int lineRgb, int fillRgb) {
    auto* r = new QCPItemRect(this);
    r->topLeft->setCoords(qMin(x1, x2), qMax(y1, y2));
    r->bottomRight->setCoords(qMax(x1, x2), qMin(y1, y2));
    r->setPen(QPen(rgbColor(lineRgb), 1));
    r->setBrush(fillRgb < 0 ? QBrush(Qt::NoBrush) : QBrush(rgbColor(fillRgb)));
    r->setSelectable(false);
    changed();
    return nextHandle_++;
}

bool GraphPlot::grow(double x, double y) {
    if (!autoScale_ || std::isnan(x) || std::isnan(y)) return false;
    if (!hasBounds_) {
        bx0_ = bx1_ = x;
        by0_ = by1_ = y;
        hasBounds_ = true;
    } else if (xAxis->range().contains(x) && yAxis->range().contains(y)) {
        bx0_ = std::min(bx0_, x), bx1_ = std::max(bx1_, x);
        by0_ = std::min(by0_, y), by1_ = std::max(by1_, y);
        return false;  // inside what is shown: nothing moves
    }
    bx0_ = std::min(bx0_, x);
    bx1_ = std::max(bx1_, x);
    by0_ = std::min(by0_, y);
    by1_ = std::max(by1_, y);
    // A new range leaves room beyond the values, so a growing cloud rescales (and repaints
    // every dot) only now and then.
    double mx = std::max((bx1_ - bx0_) * 0.1, 8.0), my = std::max((by1_ - by0_) * 0.1, 8.0);
    xAxis->setRange(bx0_ - mx, bx1_ + mx);
    yAxis->setRange(by0_ - my, by1_ + my);
    return true;
}

void GraphPlot::deletePlots() {
    hasBounds_ = false;
    dots_->clear();
    clearPlottables();
    series_.clear();
    clearItems();
    changed();
}

// Plot objects: line series, items, and one per dot colour.
int GraphPlot::plotCount() const { return plottableCount() + itemCount() + dots_->colourCount(); }

int GraphPlot::pointCount() const {
    int n = dots_->count();
    for (const Series& s : series_) n += s.curve->dataCount();
    return n;
}

void GraphPlot::setRanges(double xMin, double xMax, double yMin, double yMax) {
    autoScale_ = false;
    if (xAxis->range().lower == xMin && xAxis->range().upper == xMax &&
        yAxis->range().lower == yMin && yAxis->range().upper == yMax)
        return;
    xAxis->setRange(xMin, xMax);
    yAxis->setRange(yMin, yMax);
    changed();
}

void GraphPlot::setSquareArea(bool on) {
    square_ = on;
    axisRect()->setAutoMargins(on ? QCP::msNone : QCP::msAll);
    if (on) fitSquare();
}

void GraphPlot::resizeEvent(QResizeEvent* e) {
    QCustomPlot::resizeEvent(e);
    if (square_) fitSquare();
}

// Fixed room for the tick labels; what the longer side has beyond the shorter goes into the
// margins on both of its ends, so the plot area is square and centred. Fixed margins also
// keep the area still while the labels change with the zoom.
void GraphPlot::fitSquare() {
    constexpr int kLeft = 40, kTop = 6, kRight = 10, kBottom = 20;
    axisRect()->setMargins(QMargins(kLeft, kTop, kRight, kBottom));
    setViewport(rect());
    updateLayout();
    const QRect inner = axisRect()->rect();
    const int d = inner.width() - inner.height();
    QMargins m(kLeft, kTop, kRight, kBottom);
    if (d > 0) m.setLeft(kLeft + d / 2), m.setRight(kRight + d - d / 2);
    if (d < 0) m.setTop(kTop + (-d) / 2), m.setBottom(kBottom + (-d) - (-d) / 2);
    axisRect()->setMargins(m);
    updateLayout();
    requestReplot();
}

void GraphPlot::setTitle(const QString& t) {
    title_->setText(t);
    title_->setVisible(!t.isEmpty());
    changed();
}

QString GraphPlot::title() const { return title_->text(); }

void GraphPlot::setCursorPos(double x, double y) {
    if (x == cursorX_ && y == cursorY_) return;
    cursorX_ = x;
    cursorY_ = y;
    liveChanged();
}

// The dots, then the cursor: a dashed grey crosshair through the plot area and a bold ring
// on the cursor point, easy to find.
void GraphPlot::paintLive(QCPPainter& p) {
    dots_->paintOnto(&p);
    const QRect clip = plotArea();
    const QPointF c(xAxis->coordToPixel(cursorX_), yAxis->coordToPixel(cursorY_));
    static const QPen kCross(QColor(0x60, 0x60, 0x60), 1, Qt::DashLine);
    static const QPen kRing(QColor(0x00, 0x00, 0x00), 2.5);
    p.setPen(kCross);
    if (c.y() > clip.top() && c.y() < clip.bottom())
        p.drawLine(QLineF(clip.left(), c.y(), clip.right(), c.y()));
    if (c.x() > clip.left() && c.x() < clip.right())
        p.drawLine(QLineF(c.x(), clip.top(), c.x(), clip.bottom()));
    constexpr double kRingRadius = 5.5;
    const QRectF ring(c - QPointF(kRingRadius, kRingRadius), c + QPointF(kRingRadius, kRingRadius));
    if (clip.intersects(ring.toRect())) {
        p.setPen(kRing);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, kRingRadius, kRingRadius);
    }
}

bool GraphPlot::nearestPoint(double x, double y, double* px, double* py) const {
    // Distances are compared in pixels so both axes weigh alike.
    double cx = xAxis->coordToPixel(x), cy = yAxis->coordToPixel(y);
    double best = std::numeric_limits<double>::infinity();
    bool found = false;
    double dx0 = 0, dy0 = 0;
    if (dots_->nearest(x, y, &dx0, &dy0)) {
        const double ddx = xAxis->coordToPixel(dx0) - cx, ddy = yAxis->coordToPixel(dy0) - cy;
        best = ddx * ddx + ddy * ddy;
        *px = dx0;
        *py = dy0;
        found = true;
    }
    for (const Series& s : series_) {
        for (auto it = s.curve->data()->constBegin(); it != s.curve->data()->constEnd(); ++it) {
            if (std::isnan(it->key) || std::isnan(it->value)) continue;
            double dx = xAxis->coordToPixel(it->key) - cx, dy = yAxis->coordToPixel(it->value) - cy;
            double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                *px = it->key;
                *py = it->value;
                found = true;
            }
        }
    }
    return found;
}

void GraphPlot::dragCursorTo(double x, double y) {
    double px = x, py = y;
    nearestPoint(x, y, &px, &py);
    setCursorPos(px, py);
    if (onCursorCommit) onCursorCommit();
}

void GraphPlot::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && axisRect()->rect().contains(e->pos())) {
        dragging_ = true;
        setCursorPos(xAxis->pixelToCoord(e->pos().x()), yAxis->pixelToCoord(e->pos().y()));
        e->accept();
        return;
    }
    QCustomPlot::mousePressEvent(e);
}

void GraphPlot::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_) {
        setCursorPos(xAxis->pixelToCoord(e->pos().x()), yAxis->pixelToCoord(e->pos().y()));
        return;
    }
    QCustomPlot::mouseMoveEvent(e);
}

void GraphPlot::mouseReleaseEvent(QMouseEvent* e) {
    if (dragging_ && e->button() == Qt::LeftButton) {
        dragging_ = false;
        dragCursorTo(xAxis->pixelToCoord(e->pos().x()), yAxis->pixelToCoord(e->pos().y()));
        return;
    }
    QCustomPlot::mouseReleaseEvent(e);
}

void GraphPlot::changed() { requestReplot(); }

StripChartPlot::StripChartPlot(QWidget* parent, const QString& title, int traces, const int* colors,
                               const char* const* names)
    : LivePlot(parent) {
    compactAxes(this);
    title_ = addTitle(this, title);
    if (traces < 1) traces = 1;
    for (int i = 0; i < traces; ++i)
        traces_.emplace_back(rgbColor(colors ? colors[i] : 0x000000), 1);
    values_.resize(traces);
    if (names) {
        // The traces are painted live, not as plottables: empty graphs with their pens and
        // names stand in for them in the legend.
        QList<QCPAbstractPlottable*> named;
        for (int i = 0; i < traces; ++i) {
            QCPGraph* g = addGraph();
            g->setPen(QPen(traces_[size_t(i)].color(), 2));
            g->setName(QString::fromUtf8(names[i]));
            g->setSelectable(QCP::stNone);
            g->removeFromLegend();
            named_.push_back(g);
            named << g;
        }
        addLegendRow(this, 1, named);
    }
    yAxis->setRange(0, 4096);
    QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    xAxis->setTicker(ticker);
    rebuild();
}

void StripChartPlot::rebuild() {
    // Samples 0..pps-1 stay put; plotting only moves the values.
    for (std::vector<double>& v : values_) v.assign(pps_, 0.0);
    line_.resize(size_t(pps_));
    // The axis ends on the first round tick at or past the last sample (100 for samples
    // 0..99), so it is labelled to its end; left to itself it stopped labelling at 80.
    const double last = pps_ - 1;
    const double step = roundTickStep(last);
    qSharedPointerCast<QCPAxisTickerFixed>(xAxis->ticker())->setTickStep(step);
    xAxis->setRange(0, std::ceil(last / step) * step);
    requestReplot();
}

// Each trace a polyline through its samples, in the order the traces were made.
void StripChartPlot::paintLive(QCPPainter& p) {
    for (size_t t = 0; t < traces_.size(); ++t) {
        const std::vector<double>& v = values_[t];
        for (int i = 0; i < pps_; ++i)
            line_[size_t(i)] = QPointF(xAxis->coordToPixel(i), yAxis->coordToPixel(v[size_t(i)]));
        p.setPen(traces_[t]);
        p.drawPolyline(line_.data(), pps_);
    }
}

void StripChartPlot::setPointsPerScreen(int points) {
    if (points < 2) points = 2;
    if (points == pps_) return;
    pps_ = points;
    rebuild();
}

void StripChartPlot::plotBlock(const double* values, int count) {
    const int n = int(traces_.size());
    const int per = count / n;
    if (per <= 0) return;
    for (int t = 0; t < n; ++t) {
        std::vector<double>& v = values_[t];
        int keep = pps_ > per ? pps_ - per : 0;
        // Scroll: the oldest values leave on the left, the new block enters on the right.
        for (int i = 0; i < keep; ++i) v[i] = v[i + per];
        int skip = per > pps_ ? per - pps_ : 0;
        for (int j = skip; j < per; ++j) v[keep + j - skip] = values[j * n + t];
    }
    liveChanged();
}

void StripChartPlot::setYRange(double lo, double hi) {
    if (yAxis->range().lower == lo && yAxis->range().upper == hi) return;
    yAxis->setRange(lo, hi);
    requestReplot();
}

int StripChartPlot::traceValues(int trace, double* out, int max) const {
    if (trace < 0 || trace >= int(values_.size())) return 0;
    int n = qMin(max, pps_);
    for (int i = 0; i < n; ++i) out[i] = values_[trace][i];
    return n;
}

void StripChartPlot::setTraceName(int trace, const QString& name) {
    if (trace < 0 || trace >= int(named_.size()) || named_[size_t(trace)]->name() == name) return;
    named_[size_t(trace)]->setName(name);
    requestReplot();
}

void StripChartPlot::setTitle(const QString& t) {
    title_->setText(t);
    title_->setVisible(!t.isEmpty());
    requestReplot();
}

}  // namespace ui

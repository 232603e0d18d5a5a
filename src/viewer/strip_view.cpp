/*
 * Draws the columns of a record table as traces in five stacked charts over one axis that counts
 * lines. setTable builds an envelope for each column and fixes the vertical ranges; after that the
 * horizontal range changes only in setView, which clamps it, cuts the outlines anew, places the
 * marker lines and queues a repaint. Mouse and keys end in setView or setCursorRow, and
 * setCursorRow calls setView when the cursor has left the view. The table is borrowed from the
 * caller, and until setTable is called there is none.
 */
#include "viewer/strip_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "ui/plots.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

// Labels the line numbers of the axis with the date and time of those lines.
class LineTimeTicker : public QCPAxisTicker {
public:
    // Borrowed, and kept equal to the view's table_ by setTable; while it is null the ticks have
    // no labels.
    const RecordTable* table = nullptr;

protected:
    // A file of 3 lines spans 3 units, and six ticks would ask for a step of about 0.5. Ticks
    // would then fall between lines, and getTickLabel would round them onto a line and show its
    // time twice.
    double getTickStep(const QCPRange& range) override {
        return std::max(1.0, QCPAxisTicker::getTickStep(range));  // whole lines only
    }
    QString getTickLabel(double tick, const QLocale&, QChar, int) override {
        if (!table) return {};
        const double r = std::round(tick);
        // The axis reaches half a line past both ends, so a tick can stand where there is no line;
        // it stays without a label. In an empty table this holds for tick 0 as well.
        if (r < 0 || r >= double(table->size())) return {};
        const RecordStamp s = table->stamp(size_t(r));
        return QString::asprintf("%02d:%02d:%02d\n%02d-%02d-%04d", s.hour, s.minute, s.second,
                                 s.month, s.day, s.year);
    }
};

// How one column is drawn; chart is an index into rects_, 0 at the top. A column has the same
// index in kLooks, series_, kRecordColumns and kRecordTableColumns.
struct SeriesLook {
    int chart;
    QColor color;
    const char* name;
};
// In the order of the file's columns.
const SeriesLook kLooks[] = {
    {0, QColor(220, 0, 0), "R"},       {0, QColor(0, 160, 0), "G"},
    {0, QColor(0, 0, 230), "B"},       {1, QColor(230, 120, 0), "X s"},
    {1, QColor(150, 0, 180), "Y i"},   {1, QColor(60, 60, 60), "INT M"},
    {2, QColor(0, 110, 140), "COLOR"}, {3, QColor(140, 70, 0), "delta C"},
    {4, QColor(180, 0, 90), "TEMP"},
};
const char* const kChartTitles[5] = {"R, G, B", "X s, Y i, INT M", "COLOR", "delta C", "TEMP"};
// Relative heights: of 12 parts shared by the charts, the upper two get 3 each and the others 2.
const int kChartStretch[5] = {3, 3, 2, 2, 2};

// The tables are joined by index alone, so a column added without a look would make the loops
// below read past the end of kLooks.
static_assert(std::size(kLooks) == kRecordColumnCount, "a look for every record column");

}  // namespace

const char* StripView::helpText() {
    return " The record file's signals against the time of their lines. \n"
           " Wheel: zoom the time axis. Drag with the left button: move it. \n"
           " Left click: cursor on the line under the pointer; arrow keys: next line. \n"
           " Home: the whole file again. + and -: zoom around the cursor. ";
}

// The library's default axis rectangle is cleared away first, so everything here goes through
// rects_ and not through the plot's own xAxis and yAxis. The rectangles come before the graphs,
// which need their axes, and the legend rows come last, because they shift the charts down.
StripView::StripView(QWidget* parent) : QCustomPlot(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setNoAntialiasingOnDrag(true);
    auto* ticker = new LineTimeTicker;
    ticker->setTickCount(6);
    // The five bottom axes share this one ticker, so setTable has a single table pointer to
    // change.
    ticker_ = QSharedPointer<QCPAxisTicker>(ticker);
    plotLayout()->clear();
    auto* margins = new QCPMarginGroup(this);
    int row = 0;
    for (int c = 0; c < 5; ++c) {
        auto* rect = new QCPAxisRect(this);
        rect->setupFullAxesBox(false);
        // The library's own drag and zoom stay off: they would change the range without the
        // clamping and the new outlines of setView.
        rect->setRangeDrag(Qt::Orientations());
        rect->setRangeZoom(Qt::Orientations());
        // Equal side margins put a line at the same pixel in all five charts. pixelOfRow and rowAt
        // rely on this, as they ask only the first chart.
        rect->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
        rect->axis(QCPAxis::atLeft)->setLabel(kChartTitles[c]);
        rect->axis(QCPAxis::atBottom)->setTicker(ticker_);
        rect->axis(QCPAxis::atBottom)->setTickLabels(c == 4);
        rect->axis(QCPAxis::atRight)->setTickLabels(false);
        rect->axis(QCPAxis::atTop)->setTickLabels(false);
        plotLayout()->addElement(row, 0, rect);
        plotLayout()->setRowStretchFactor(row, kChartStretch[c]);
        ++row;
        rects_[c] = rect;
        // Makes a hidden vertical line for this chart. A straight line item runs on without end
        // through its two points, so it crosses the chart at any vertical range.
        const auto line = [&](QColor color, Qt::PenStyle style) {
            auto* l = new QCPItemStraightLine(this);
            l->setClipAxisRect(rect);
            for (QCPItemPosition* p : {l->point1, l->point2})
                p->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
            l->setPen(QPen(color, 1, style));
            l->setVisible(false);
            return l;
        };
        startLines_[c] = line(QColor(0, 150, 0), Qt::DashLine);
        endLines_[c] = line(QColor(200, 0, 0), Qt::DashLine);
        cursorLines_[c] = line(Qt::black, Qt::SolidLine);
    }
    for (int i = 0; i < int(kRecordColumnCount); ++i) {
        QCPAxisRect* rect = rects_[kLooks[i].chart];
        QCPGraph* g = addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
        g->setPen(QPen(kLooks[i].color, 1));
        g->setName(kLooks[i].name);
        g->setAdaptiveSampling(false);  // the outline has already done it
        g->setAntialiased(false);  // thousands of short strokes: sharp, and several times faster
        // Index 6 is COLOR in kLooks and must follow it if the order of the columns changes.
        if (i == 6) g->setLineStyle(QCPGraph::lsStepLeft);  // a colour number holds until the next
        g->removeFromLegend();
        series_[i].graph = g;
        // Decides which of the two envelopes of the series is built and drawn; the other stays
        // unused.
        series_[i].isSigned = kRecordColumns[i].s != nullptr;
    }
    // A chart of several traces gets a row above it naming them in their colours.
    int rowOfChart = 0;
    // rowOfChart counts the legend rows already put in. Chart 0 has three traces, so its legend
    // takes row 0 and the chart moves to row 1; the legend of chart 1 then goes to row 2, and
    // chart 2, with one trace, is at row 4.
    for (int c = 0; c < 5; ++c) {
        QList<QCPAbstractPlottable*> named;
        for (int i = 0; i < int(kRecordColumnCount); ++i)
            if (kLooks[i].chart == c) named << series_[i].graph;
        if (named.size() > 1) {
            ui::addLegendRow(this, rowOfChart, named);
            ++rowOfChart;
        }
        ++rowOfChart;
    }
}

// Takes a table that is not null but may be empty. Call it again when the table has grown, since
// the envelopes and vertical ranges are computed here. It drops the marks and sets the cursor
// without emitting cursorMoved, so the caller must restore the marks and refresh its readout.
void StripView::setTable(const RecordTable* table) {
    table_ = table;
    static_cast<LineTimeTicker*>(ticker_.data())->table = table;
    std::array<double, 5> lo, hi;
    lo.fill(0);
    hi.fill(1);
    std::array<bool, 5> seen{};
    for (int i = 0; i < int(kRecordColumnCount); ++i) {
        Series& s = series_[i];
        double mn, mx;
        if (s.isSigned) {
            const std::vector<int16_t>& v = table->*kRecordTableColumns[i].s;
            s.s.build(v.data(), v.size());
            const auto [a, b] = std::minmax_element(v.begin(), v.end());
            // For an empty column minmax_element returns the end iterator, which must not be read;
            // the range 0 to 1 stands in.
            mn = table->size() ? *a : 0;
            mx = table->size() ? *b : 1;
        } else {
            const std::vector<uint16_t>& v = table->*kRecordTableColumns[i].u;
            s.u.build(v.data(), v.size());
            const auto [a, b] = std::minmax_element(v.begin(), v.end());
            mn = table->size() ? *a : 0;
            mx = table->size() ? *b : 1;
        }
        const int c = kLooks[i].chart;
        // The first column of a chart replaces the starting values and later ones widen them.
        // Otherwise a chart with values from 500 to 600 would be stretched down to 0.
        lo[c] = seen[c] ? std::min(lo[c], mn) : mn;
        hi[c] = seen[c] ? std::max(hi[c], mx) : mx;
        seen[c] = true;
    }
    for (int c = 0; c < 5; ++c) {
        // Six percent of air above and below, but at least 1: values 0 to 1000 give -60 to 1060,
        // and a constant 5 gives 4 to 6 instead of a range of no height.
        const double pad = std::max(1.0, (hi[c] - lo[c]) * 0.06);
        rects_[c]->axis(QCPAxis::atLeft)->setRange(lo[c] - pad, hi[c] + pad);
    }
    cursor_ = 0;
    markStart_ = markEnd_ = -1;
    resetView();
}

void StripView::resetView() {
    const double n = table_ ? double(table_->size()) : 0;
    setView(-0.5, std::max(n - 0.5, 0.5));
}

// The span is limited first, to between 8 lines (or the whole file if shorter) and the whole file;
// then the start is shifted so that the span fits. With 100 lines, a request for 95 to 105 keeps
// its span of 10 and becomes 89.5 to 99.5, so a pan stops at the end without zooming.
void StripView::setView(double first, double last) {
    const double n = table_ ? double(table_->size()) : 0;
    const double lo = -0.5, hi = std::max(n - 0.5, 0.5);
    double span = std::clamp(last - first, std::min(8.0, hi - lo), hi - lo);
    first = std::clamp(first, lo, hi - span);
    first_ = first;
    last_ = first + span;
    for (QCPAxisRect* r : rects_) r->axis(QCPAxis::atBottom)->setRange(first_, last_);
    drawOutlines();
    placeLines();
    replot(QCustomPlot::rpQueuedReplot);
    emit viewChanged();
}

// Fills the graphs but does not repaint; the callers do that. The buffers xs_ and ys_ only grow,
// so panning at one width does not allocate them again.
void StripView::drawOutlines(int columns) {
    if (!table_) return;
    // One slice per pixel of the widget: a few more than the charts are wide, never fewer.
    if (columns <= 0) columns = std::max(1, width());
    const int room = 2 * columns + 4;
    if (xs_.size() < room) {
        xs_.resize(room);
        ys_.resize(room);
    }
    for (Series& s : series_) {
        const size_t n = s.isSigned ? s.s.outline(first_, last_, columns, xs_.data(), ys_.data())
                                    : s.u.outline(first_, last_, columns, xs_.data(), ys_.data());
        points_.resize(qsizetype(n));
        for (size_t i = 0; i < n; ++i) points_[qsizetype(i)] = QCPGraphData(xs_[i], ys_[i]);
        // The true promises points already in ascending order, which spares the library a sort;
        // the outline must deliver them so.
        s.graph->data()->set(points_, true);
    }
}

void StripView::placeLines() {
    const auto place = [](const std::array<QCPItemStraightLine*, 5>& lines, double x, bool on) {
        for (QCPItemStraightLine* l : lines) {
            // The heights 0 and 1 only give the line its direction.
            l->point1->setCoords(x, 0);
            l->point2->setCoords(x, 1);
            l->setVisible(on);
        }
    };
    const bool any = table_ && table_->size() > 0;
    place(cursorLines_, double(cursor_), any);
    place(startLines_, double(markStart_), any && markStart_ >= 0);
    place(endLines_, double(markEnd_), any && markEnd_ >= 0);
}

void StripView::setCursorRow(size_t row) {
    if (!table_ || table_->size() == 0) return;
    // Clamping here lets the Right key simply ask for the next line, even on the last one.
    cursor_ = std::min(row, table_->size() - 1);
    // A cursor moved out of the view takes the view along.
    const double span = last_ - first_;
    if (double(cursor_) < first_ || double(cursor_) > last_)
        setView(double(cursor_) - span / 2, double(cursor_) + span / 2);
    placeLines();
    replot(QCustomPlot::rpQueuedReplot);
    emit cursorMoved(cursor_);
}

void StripView::setMarks(long long start, long long end) {
    markStart_ = start;
    markEnd_ = end;
    placeLines();
    replot(QCustomPlot::rpQueuedReplot);
}

bool StripView::exportPng(const QString& path, int width, int height) {
    if (width > 0) drawOutlines(width);  // the outline at the picture's own resolution
    const bool ok = savePng(path, width, height);
    // The graphs now hold the picture's outline and must get the one for the screen back.
    if (width > 0) {
        drawOutlines();
        replot(QCustomPlot::rpQueuedReplot);
    }
    return ok;
}

int StripView::pixelOfRow(double row) const {
    return int(std::lround(rects_[0]->axis(QCPAxis::atBottom)->coordToPixel(row)));
}

double StripView::rowAt(int pixelX) const {
    return rects_[0]->axis(QCPAxis::atBottom)->pixelToCoord(pixelX);
}

// Keeps centre at its relative place: 0 to 100 with centre 25 and factor 0.5 becomes 12.5 to 62.5,
// where 25 is again a quarter of the way in. At the limits setView may shift it.
void StripView::zoom(double factor, double centre) {
    setView(centre - (centre - first_) * factor, centre + (last_ - centre) * factor);
}

void StripView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        ui::messagePopup("INFO!", helpText());
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    pressed_ = true;
    dragging_ = false;
    pressX_ = int(e->position().x());
    pressFirst_ = first_;
    pressLast_ = last_;
}

void StripView::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_) return;
    const int dx = int(e->position().x()) - pressX_;
    if (!dragging_ && std::abs(dx) < 4) return;
    dragging_ = true;
    const double perPixel = (pressLast_ - pressFirst_) / std::max(1, rects_[0]->width());
    setView(pressFirst_ - dx * perPixel, pressLast_ - dx * perPixel);
}

void StripView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    if (!dragging_ && table_ && table_->size() > 0) {
        const double r = std::round(rowAt(int(e->position().x())));
        // Clamped while still a double, because a click left of the first line gives a negative
        // number that size_t cannot hold.
        setCursorRow(size_t(std::clamp(r, 0.0, double(table_->size() - 1))));
    }
    dragging_ = false;
}

void StripView::wheelEvent(QWheelEvent* e) {
    // An ordinary wheel notch is 120 units. One notch up leaves 80 percent of the span, and one
    // down undoes it.
    const double steps = e->angleDelta().y() / 120.0;
    if (steps != 0) zoom(std::pow(0.8, steps), rowAt(int(e->position().x())));
    e->accept();
}

void StripView::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Home:
            resetView();
            break;
        case Qt::Key_Left:
            // cursor_ is unsigned: 0 - 1 would wrap around and the clamp would put the cursor on
            // the last line.
            if (cursor_ > 0) setCursorRow(cursor_ - 1);
            break;
        case Qt::Key_Right:
            setCursorRow(cursor_ + 1);
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoom(0.5, double(cursor_));
            break;
        case Qt::Key_Minus:
            zoom(2.0, double(cursor_));
            break;
        default:
            QCustomPlot::keyPressEvent(e);
    }
}

// The number of slices follows the widget's width, so a new width needs new outlines; the range of
// lines stays.
void StripView::resizeEvent(QResizeEvent* e) {
    QCustomPlot::resizeEvent(e);
    drawOutlines();
}

}  // namespace velmora

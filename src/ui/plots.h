// Graphs and strip charts on QCustomPlot.
//
// A graph keeps one series per line style (colour, thickness), so line pieces drawn one at
// a time join an existing series instead of creating a new plot object each. Dots go into a
// dot cloud on a layer of their own that paints only the new dot: a graph holding 60,000
// dots takes and shows the next as cheaply as the first.
#pragma once

#include <qcustomplot.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "ui/dot_cloud.h"

namespace ui {

// A row of the plot's layout, inserted at `row`, that names the given plottables in their
// colours, centred: outside the plot area, so no trace ever covers it. Returns its legend.
QCPLegend* addLegendRow(QCustomPlot* plot, int row, const QList<QCPAbstractPlottable*>& named);

// A plot that redraws at most as often as a screen can show it. The acquisition loops change
// graphs up to 100 times a second; every change is kept, but the drawing of a visible plot
// is coalesced to one per display refresh (inside a live loop, to one per rest of the loop),
// and a hidden plot is drawn when it is shown. Painting (also grab()) always shows the latest
// state.
//
// What follows the frames (a strip chart's traces, a graph's dots and cursor) is painted
// straight onto the plot area, over a picture of everything else (background, grid, axes,
// labels, titles, lines and circles) that is kept until a range, a label or a plot object
// changes. A new frame therefore costs a copy of the plot area and its live content, not a
// replot.
class LivePlot : public QCustomPlot {
public:
    explicit LivePlot(QWidget* parent);
    // Draws into the picture what changed since the last drawing; the next paint shows it.
    void drawDue();

    // A frozen plot keeps showing the picture it had while it goes on taking values; thawed,
    // it shows the latest state at once.
    void setFrozen(bool on);
    bool isFrozen() const { return !frozen_.isNull(); }
    // Small FREEZE and PNG buttons in the plot's top right corner, for the operator.
    void addFreezeAndExport();
    bool savePicture(const QString& path);  // the plot as shown, as PNG
    QPixmap picture();                      // the plot as shown, without the buttons
    virtual QString title() const = 0;

protected:
    // Everything changed (a replot is due), or only the live content on the plot area.
    void requestReplot();
    void liveChanged();
    // The live content, clipped to the plot area.
    virtual void paintLive(QCPPainter& painter) = 0;
    // The plot area: QCustomPlot::axisRect() gathers every layout element to find it, which
    // is too slow for every frame.
    QRect plotArea();
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void composeBase();

    QTimer timer_;
    QElapsedTimer sinceLast_;
    bool due_ = false;       // a replot is due
    bool baseStale_ = true;  // the buffers were drawn again since base_ was made
    QImage base_;            // background, grid, axes and plot objects: opaque
    QPixmap frozen_;         // what a frozen plot shows
    QPointer<QCPAxisRect> area_;
};

class GraphPlot : public LivePlot {
public:
    GraphPlot(QWidget* parent, const QString& title, const char* const* axisTitles);

    int plotLine(const double* x, const double* y, int n, int rgb, int thickness);
    void setLinePoints(int first, const double* x, const double* y, int n, int total, int rgb,
                       int thickness);
    int plotPoint(double x, double y, int rgb);
    int plotArc(double x1, double y1, double x2, double y2, int rgb);
    int plotRectangle(double x1, double y1, double x2, double y2, int lineRgb, int fillRgb);
    void deletePlots();
    int plotCount() const;
    int pointCount() const;
    void reservePoints(int points) { dots_->reserve(points); }

    void setRanges(double xMin, double xMax, double yMin, double yMax);  // fixed from now on
    // Keeps the plot area square whatever the labels take, so equal axis extents draw
    // circles round. For graphs whose control is square.
    void setSquareArea(bool on);
    void setAutoScale(bool on) { autoScale_ = on; }
    void setTitle(const QString& t);
    QString title() const override;

    void setCursorPos(double x, double y);
    double cursorX() const { return cursorX_; }
    double cursorY() const { return cursorY_; }
    // Snaps (x, y) to the nearest plotted point, moves the cursor there and reports it.
    void dragCursorTo(double x, double y);
    std::function<void()> onCursorCommit;

protected:
    void paintLive(QCPPainter& painter) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    struct Series {
        QCPCurve* curve;
        int rgb;
        int thickness;
        double lastX, lastY;
        bool hasLast;
        double t;  // running sort key of the curve
    };
    Series& seriesFor(int rgb, int thickness);
    bool grow(double x, double y);  // widens the automatic ranges to the point; true if it did
    bool nearestPoint(double x, double y, double* px, double* py) const;
    void changed();
    void fitSquare();

    std::vector<Series> series_;
    DotCloud* dots_ = nullptr;
    bool square_ = false;
    QCPTextElement* title_ = nullptr;
    double cursorX_ = 0, cursorY_ = 0;
    int nextHandle_ = 1;
    bool dragging_ = false;
    bool autoScale_ = false;
    bool hasBounds_ = false;
    double bx0_ = 0, bx1_ = 0, by0_ = 0, by1_ = 0;
};

class StripChartPlot : public LivePlot {
public:
    // With `names`, a row under the title names each trace in its colour.
    StripChartPlot(QWidget* parent, const QString& title, int traces, const int* colors,
                   const char* const* names = nullptr);

    void setPointsPerScreen(int points);
    int pointsPerScreen() const { return pps_; }
    void plotBlock(const double* values, int count);  // interleaved: t0 t1 t2 t0 t1 t2 ...
    void setYRange(double lo, double hi);
    int traceValues(int trace, double* out, int max) const;
    int traceCount() const { return int(traces_.size()); }
    void setTitle(const QString& t);
    QString title() const override { return title_ ? title_->text() : QString(); }
    void setTraceName(int trace, const QString& name);

protected:
    void paintLive(QCPPainter& painter) override;

private:
    void rebuild();

    std::vector<QPen> traces_;
    std::vector<std::vector<double>> values_;
    std::vector<QPointF> line_;  // one trace in pixels while painting
    int pps_ = 100;
    QCPTextElement* title_ = nullptr;
    std::vector<QCPGraph*> named_;  // hold no data: they only lend the legend a name and a pen
};

}  // namespace ui

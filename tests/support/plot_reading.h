// Reading back what a graph really holds, from the plot widget itself: the points of its
// line series and the circles drawn on it.
#pragma once

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <ostream>
#include <vector>

#include "ui/toolkit.h"

namespace test {

// A graph's axis ranges, as the plot shows them.
struct Range {
    double xMin, xMax, yMin, yMax;
    bool operator==(const Range&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Range& r) {
    return os << "x " << r.xMin << ".." << r.xMax << ", y " << r.yMin << ".." << r.yMax;
}
inline Range rangeOf(int graph) {
    Range r{};
    ui::axisRange(graph, &r.xMin, &r.xMax, &r.yMin, &r.yMax);
    return r;
}

inline QCustomPlot* plotOf(int control) {
    auto* p = qobject_cast<QCustomPlot*>(ui::controlWidget(control));
    if (!p) ADD_FAILURE() << "control " << control << " is no graph";
    return p;
}

// The line series of a graph, in the order they were started.
inline std::vector<QCPCurve*> curvesOf(int control) {
    std::vector<QCPCurve*> curves;
    if (QCustomPlot* p = plotOf(control))
        for (int i = 0; i < p->plottableCount(); ++i)
            if (auto* c = qobject_cast<QCPCurve*>(p->plottable(i))) curves.push_back(c);
    return curves;
}

// The points of one series in drawing order; a break between unconnected pieces is a NaN
// point.
inline std::vector<QPointF> pointsOf(const QCPCurve* curve) {
    std::vector<QPointF> points;
    for (auto it = curve->data()->constBegin(); it != curve->data()->constEnd(); ++it)
        points.emplace_back(it->key, it->value);
    return points;
}

struct Circle {
    QRectF box;  // in plot coordinates, normalised
    QColor outline;
    bool filled;
};

// The full arcs drawn on a graph, in drawing order.
inline std::vector<Circle> circlesOf(int control) {
    std::vector<Circle> circles;
    QCustomPlot* p = plotOf(control);
    if (!p) return circles;
    for (int i = 0; i < p->itemCount(); ++i) {
        auto* e = qobject_cast<QCPItemEllipse*>(p->item(i));
        if (!e) continue;
        const QPointF a = e->topLeft->coords(), b = e->bottomRight->coords();
        circles.push_back(
            {QRectF(a, b).normalized(), e->pen().color(), e->brush().style() != Qt::NoBrush});
    }
    return circles;
}

// A legend the plot shows, with the names and pen colours of its entries in their order and
// where it was laid out.
struct ShownLegend {
    QStringList names;
    std::vector<QColor> colours;
    QRect rect;
};
// Every visible legend of a plot that has entries, in layout order (after a replot).
inline std::vector<ShownLegend> legendsOf(QCustomPlot* plot) {
    std::vector<ShownLegend> out;
    if (!plot) return out;
    for (QCPLayoutElement* e : plot->plotLayout()->elements(true)) {
        auto* l = qobject_cast<QCPLegend*>(e);
        if (!l || !l->realVisibility() || l->itemCount() == 0) continue;
        ShownLegend shown{{}, {}, l->outerRect()};
        for (int i = 0; i < l->itemCount(); ++i)
            if (auto* item = qobject_cast<QCPPlottableLegendItem*>(l->item(i))) {
                if (!item->realVisibility()) continue;
                shown.names << item->plottable()->name();
                shown.colours.push_back(item->plottable()->pen().color());
            }
        out.push_back(shown);
    }
    return out;
}

}  // namespace test

// Graph and strip-chart operations by control identifier.
#include <QFile>
#include <QLabel>
#include <QPixmap>

#include "ui/internal.h"
#include "ui/plots.h"

namespace ui {

namespace {
// Finds the plot behind a control identifier and passes the call on to it. The identifier leads to
// a Control, whose graph or chart pointer is set only for the matching kind, so an unknown
// identifier and a control of another kind are treated alike. Drawing calls then return -1, counts
// return 0, and setters do nothing. Text messages and pictures work on the Control itself, through
// its label widget.
GraphPlot* graphOf(int id) {
    Control* c = control(id);
    return c ? c->graph : nullptr;
}
StripChartPlot* chartOf(int id) {
    Control* c = control(id);
    return c ? c->chart : nullptr;
}
}  // namespace

int plotLine(int id, const double* x, const double* y, int n, int rgb, int thickness) {
    GraphPlot* g = graphOf(id);
    return g ? g->plotLine(x, y, n, rgb, thickness) : -1;
}

void setLinePoints(int id, int first, const double* x, const double* y, int n, int total, int rgb,
                   int thickness) {
    if (GraphPlot* g = graphOf(id)) g->setLinePoints(first, x, y, n, total, rgb, thickness);
}

int plotPoint(int id, double x, double y, int rgb) {
    GraphPlot* g = graphOf(id);
    return g ? g->plotPoint(x, y, rgb) : -1;
}

int plotArc(int id, double x1, double y1, double x2, double y2, int rgb) {
    GraphPlot* g = graphOf(id);
    return g ? g->plotArc(x1, y1, x2, y2, rgb) : -1;
}

int plotRectangle(int id, double x1, double y1, double x2, double y2, int lineRgb, int fillRgb) {
    GraphPlot* g = graphOf(id);
    return g ? g->plotRectangle(x1, y1, x2, y2, lineRgb, fillRgb) : -1;
}

void deletePlots(int id) {
    if (GraphPlot* g = graphOf(id)) g->deletePlots();
}

int plotCount(int id) {
    GraphPlot* g = graphOf(id);
    return g ? g->plotCount() : 0;
}

int pointCount(int id) {
    GraphPlot* g = graphOf(id);
    return g ? g->pointCount() : 0;
}

void reservePoints(int id, int points) {
    if (GraphPlot* g = graphOf(id)) g->reservePoints(points);
}

void setAxisRange(int id, double xMin, double xMax, double yMin, double yMax) {
    if (GraphPlot* g = graphOf(id)) g->setRanges(xMin, xMax, yMin, yMax);
}

void setYRange(int id, double yMin, double yMax) {
    if (GraphPlot* g = graphOf(id)) {
        // setRanges takes both axes at once, so the present x range is handed back to leave x as
        // it is.
        g->setRanges(g->xAxis->range().lower, g->xAxis->range().upper, yMin, yMax);
    } else if (StripChartPlot* s = chartOf(id)) {
        s->setYRange(yMin, yMax);
    }
}

// Serves graphs and strip charts through their common QCustomPlot base. Any output may be null;
// when the identifier has no plot, none is written, so the caller's values stay.
void axisRange(int id, double* xMin, double* xMax, double* yMin, double* yMax) {
    QCustomPlot* p = graphOf(id);
    if (!p) p = chartOf(id);
    if (!p) return;
    if (xMin) *xMin = p->xAxis->range().lower;
    if (xMax) *xMax = p->xAxis->range().upper;
    if (yMin) *yMin = p->yAxis->range().lower;
    if (yMax) *yMax = p->yAxis->range().upper;
}

void setGraphLabel(int id, const char* label) { setLabel(id, label); }
QString graphLabel(int id) { return label(id); }

void setCursor(int id, double x, double y) {
    if (GraphPlot* g = graphOf(id)) g->setCursorPos(x, y);
}

// Without a graph this writes 0, unlike axisRange, which leaves its outputs alone.
void cursorPosition(int id, double* x, double* y) {
    GraphPlot* g = graphOf(id);
    if (x) *x = g ? g->cursorX() : 0;
    if (y) *y = g ? g->cursorY() : 0;
}

void dragCursorTo(int id, double x, double y) {
    if (GraphPlot* g = graphOf(id)) g->dragCursorTo(x, y);
}

void setPointsPerScreen(int id, int points) {
    if (StripChartPlot* s = chartOf(id)) s->setPointsPerScreen(points);
}

void plotStripChart(int id, const double* values, int count) {
    if (StripChartPlot* s = chartOf(id)) s->plotBlock(values, count);
}

void setTraceName(int id, int trace, const char* name) {
    if (StripChartPlot* s = chartOf(id)) s->setTraceName(trace, QString::fromUtf8(name));
}

int stripChartTrace(int id, int trace, double* out, int max) {
    StripChartPlot* s = chartOf(id);
    return s ? s->traceValues(trace, out, max) : 0;
}

int newTextMessage(int panelHandle, int top, int left, const char* text, const char* font,
                   int pointSize, int textRgb, int backgroundRgb) {
    Panel* p = panel(panelHandle);
    if (!p) return -1;
    auto* c = new Control;
    c->id = takeRuntimeId();
    // discardPanel walks this list to delete the control and release its identifier for reuse.
    p->runtimeControls.push_back(c->id);
    c->panel = panelHandle;
    c->kind = Kind::TextMessage;
    // The panel's widget is the Qt parent, so deleting it deletes the label too; the Control is
    // deleted separately by discardPanel.
    auto* l = new QLabel(QString::fromUtf8(text ? text : ""), p->widget);
    // With this set, setPicture also accepts the identifier of a text message.
    c->picture = l;
    c->body = l;
    c->labelText = l->text();
    QFont f = p->widget->font();
    if (font && *font) f.setFamily(QString::fromUtf8(font));
    // The size is taken in pixels, and zero or less falls back: 20 gives 20 pixels, -1 gives 12.
    f.setPixelSize(pointSize > 0 ? pointSize : 12);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, rgbColor(textRgb));
    // A negative colour means no background of its own, so the panel shows through; 0 is still a
    // colour, black.
    if (backgroundRgb >= 0) {
        pal.setColor(QPalette::Window, rgbColor(backgroundRgb));
        l->setAutoFillBackground(true);
    }
    l->setPalette(pal);
    // The fitted size depends on text and font, so both are set before this.
    l->adjustSize();
    l->move(left, top);
    // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
    l->show();
    l->raise();
    registerControl(c);
    watchWidget(c, l);
    return c->id;
}

// A null name, a missing file or one that fails to load leaves the present picture in place.
void setPicture(int id, const char* imageFile) {
    Control* c = control(id);
    if (!c || !c->picture) return;
    QPixmap pm;
    if (!imageFile || !QFile::exists(QString::fromLocal8Bit(imageFile)) ||
        !pm.load(QString::fromLocal8Bit(imageFile)))
        return;
    // Fits the image into the label's size at this moment without distortion: a 400 by 400 image
    // in a 200 by 100 label becomes 100 by 100.
    c->picture->setPixmap(
        pm.scaled(c->picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

namespace {
// Freezing and export are common to both plot kinds, so callers below need only the LivePlot base;
// nullptr when the control has neither.
LivePlot* livePlotOf(int id) {
    if (GraphPlot* g = graphOf(id)) return g;
    return chartOf(id);
}
}  // namespace

void offerFreezeAndExport(int id) {
    if (LivePlot* p = livePlotOf(id)) p->addFreezeAndExport();
}

void setGraphFrozen(int id, bool frozen) {
    if (LivePlot* p = livePlotOf(id)) p->setFrozen(frozen);
}

bool isGraphFrozen(int id) {
    LivePlot* p = livePlotOf(id);
    return p && p->isFrozen();
}

// True only when savePicture reports success; a missing plot or null path gives false before any
// saving is tried.
bool saveGraphPicture(int id, const char* path) {
    LivePlot* p = livePlotOf(id);
    return p && path && p->savePicture(QString::fromLocal8Bit(path));
}

}  // namespace ui

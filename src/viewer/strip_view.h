// The viewer's strip charts: five charts of one record file on one shared time axis.
//
// The horizontal axis counts the file's data lines, labelled with each line's date and time:
// lines recorded in the same second stay apart, a pause between two recordings of one file
// takes no room, and a clock set back shows no line twice. Every series is drawn as its
// outline per pixel column (envelope.h), so a zoom or pan over a million lines redraws in a
// few milliseconds.
//
// Mouse: the wheel zooms the time axis around the pointer, a left drag pans it, a left click
// puts the cursor on the line under the pointer. The right button keeps the meaning it has
// everywhere in the program: it shows the help text. Keys: Home resets the view, the arrow
// keys move the cursor by one line, + and - zoom around the cursor.
#pragma once

#include <qcustomplot.h>

#include <QVector>
#include <array>

#include "viewer/envelope.h"
#include "viewer/record_reader.h"

namespace velmora {

class StripView : public QCustomPlot {
    Q_OBJECT
public:
    explicit StripView(QWidget* parent = nullptr);

    // Shows `table`, which must outlive its use here, whole; the cursor on the first line.
    void setTable(const RecordTable* table);
    void resetView();
    void setView(double first, double last);  // in lines, clamped to the file
    double viewFirst() const { return first_; }
    double viewLast() const { return last_; }

    void setCursorRow(size_t row);
    size_t cursorRow() const { return cursor_; }
    // The marks that bound a replay and the lines exported; -1 when not set.
    void setMarks(long long start, long long end);
    // The horizontal pixel of line `row` within this widget (for the pointer).
    int pixelOfRow(double row) const;

    // Saves the charts as they are shown as a PNG picture; 0 x 0: the widget's size.
    bool exportPng(const QString& path, int width, int height);

    static const char* helpText();

signals:
    void cursorMoved(size_t row);
    void viewChanged();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Series {
        QCPGraph* graph = nullptr;
        Envelope<uint16_t> u;
        Envelope<int16_t> s;
        bool isSigned = false;
    };
    void drawOutlines(int columns = 0);
    void placeLines();
    double rowAt(int pixelX) const;
    void zoom(double factor, double centre);

    const RecordTable* table_ = nullptr;
    std::array<QCPAxisRect*, 5> rects_{};
    std::array<Series, kRecordColumnCount> series_;
    std::array<QCPItemStraightLine*, 5> cursorLines_{};
    std::array<QCPItemStraightLine*, 5> startLines_{}, endLines_{};
    QSharedPointer<QCPAxisTicker> ticker_;
    QVector<double> xs_, ys_;
    QVector<QCPGraphData> points_;
    double first_ = 0, last_ = 1;
    size_t cursor_ = 0;
    long long markStart_ = -1, markEnd_ = -1;
    // A left press becomes a drag once the pointer has moved a few pixels; else a click.
    bool pressed_ = false, dragging_ = false;
    int pressX_ = 0;
    double pressFirst_ = 0, pressLast_ = 0;
};

}  // namespace velmora

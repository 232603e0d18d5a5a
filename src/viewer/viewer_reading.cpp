// The viewer reading its file: in the background, with a progress bar and CANCEL, up to the
// length the file had when it was opened; RELOAD reads on what came since.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "events/wait.h"
#include "viewer/strip_view.h"
#include "viewer/viewer_window.h"

namespace velmora {

// The new file is opened in a local object first. If that fails, reader_, path_ and the table stay
// as they were, and only the label changes to the error. True means that the reading has begun,
// not that lines are there yet.
bool RecordViewer::open(const QString& path) {
    if (replay_.running() || reading()) return false;
    auto file = std::make_unique<RecordFile>();
    std::string why;
    if (!file->open(QFile::encodeName(path).constData(), &why)) {
        error_ = QString("%1: %2").arg(path, QString::fromLocal8Bit(why.c_str()));
        file_->setText(error_);
        return false;
    }
    error_.clear();
    partText_.clear();
    reader_ = std::move(file);
    path_ = path;
    fresh_ = true;
    startReading();
    return true;
}

void RecordViewer::reload() {
    if (replay_.running() || reading() || !reader_) return;
    fresh_ = false;
    startReading();
}

void RecordViewer::startReading() {
    // Static, so a reference to the empty table stays valid while the reader works in the
    // background.
    static const RecordTable kNone;
    // A fresh reading starts from no lines, a RELOAD from those in table_. A lineLimit_ of 0
    // leaves the limit to the spare memory.
    reader_->start(fresh_ ? kNone : table_, lineLimit_ ? lineLimit_ : SpareMemoryLines());
    setWindowTitle("RECORD FILE VIEWER: " + QFileInfo(path_).fileName());
    file_->setText(QString("Reading %1 ...").arg(QFileInfo(path_).fileName()));
    progress_->setValue(0);
    progress_->show();
    cancel_->show();
    readTimer_->start();
    updateButtons();
}

void RecordViewer::cancelReading() {
    if (reader_) reader_->cancel();
}

bool RecordViewer::reading() const { return readTimer_->isActive(); }

// Returns false when the time is up, and the reading then simply goes on.
bool RecordViewer::waitForRead(int ms) {
    QElapsedTimer t;
    t.start();
    while (reading()) {
        const qint64 left = ms - t.elapsed();
        if (left <= 0) return false;
        if (reader_->done()) {
            // Finishes at once instead of waiting for the next tick; this stops the timer and so
            // ends the loop.
            readingStep();
        } else {
            // Asleep until the next event (the reading's own timer ticks every 50 ms).
            events::waitForEvents(double(left) / 1000.0);
        }
    }
    return true;
}

void RecordViewer::readingStep() {
    RecordFile& f = *reader_;
    if (!f.done()) {
        const double end = double(f.end());
        // The end is 0 for an empty file, which must not become a division by zero.
        progress_->setValue(end > 0 ? int(1000.0 * double(f.position()) / end) : 0);
        return;
    }
    readTimer_->stop();
    progress_->hide();
    cancel_->hide();
    // Returns before table_ is touched, so lines read earlier are kept.
    if (!f.error().empty()) {
        error_ = QString("%1: %2").arg(path_, QString::fromLocal8Bit(f.error().c_str()));
        file_->setText(error_);
        updateButtons();
        return;
    }
    // The old lines are dropped only now, when the new ones are ready to take their place.
    if (fresh_) {
        table_.clear();
        startMark_ = endMark_ = -1;
    }
    table_.append(std::move(f.part()));
    partText_.clear();
    if (!f.whole()) {
        partText_ =
            QString(" Read in part: lines 1 to %1, the first %2 of %3 bytes; %4")
                .arg(thousands(table_.lines), thousands(f.position()), thousands(f.end()),
                     f.cancelled() ? "the reading was cancelled (RELOAD reads on)."
                                   : "the memory the machine can spare holds no more lines.");
    }
    // The order matters: setTable clears the view's marks and moves its cursor silently, so the
    // marks and the readout are set after it.
    view_->setTable(&table_);
    view_->setMarks(startMark_, endMark_);
    file_->setText(fileText());
    showCursor(view_->cursorRow());
    updateButtons();
}

}  // namespace velmora

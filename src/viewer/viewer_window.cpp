/*
 * Runs the record viewer's controls: it describes the loaded table in text, reads out the line
 * under the cursor, replays lines and exports pictures or CSV. The row table and the two marks are
 * shared state; replay and CSV export both take their range from markedRange, and updateButtons
 * derives from table, reader and replay which controls may be pressed. A replay runs inside
 * play(), so clicks and a close request arrive while that call is still on the stack and are
 * handled there as a continue or a deferred close.
 */
#include "viewer/viewer_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "display/window_place.h"
#include "ui/toolkit.h"
#include "viewer/record_csv.h"
#include "viewer/strip_view.h"

namespace velmora {

namespace {

constexpr const char* kInfo = "INFO!";
constexpr int kPathBytes = 4096;

}  // namespace

// The picture sizes offered besides the window's own.
const RecordViewer::PngSize RecordViewer::kPngSizes[] = {
    {"WINDOW SIZE", 0, 0},
    {"1280 x 720", 1280, 720},
    {"1920 x 1080", 1920, 1080},
    {"3840 x 2160", 3840, 2160},
};

// Groups digits in the English way whatever the user's locale is: 1234567 becomes 1,234,567.
QString RecordViewer::thousands(uint64_t n) {
    return QLocale(QLocale::English).toString(qulonglong(n));
}

// The right button shows the help text, here as on every control of the program.
bool RecordViewer::eventFilter(QObject* watched, QEvent* e) {
    const auto it = help_.constFind(watched);
    if (it == help_.constEnd()) return QWidget::eventFilter(watched, e);
    // The press has already shown the help, so the context menu event belonging to the same click
    // is swallowed.
    if (e->type() == QEvent::ContextMenu) return true;
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        ui::messagePopup(kInfo, it.value());
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

QString RecordViewer::fileText() const {
    if (!error_.isEmpty()) return error_;
    // Each header starts a recording, and rows ahead of the first header count as one more:
    // headers at 0 and 500 give 2, a single header at 200 also gives 2, and no header gives 1.
    const size_t recordings =
        table_.headers.size() + (table_.headers.empty() || table_.headers.front() > 0 ? 1 : 0);
    QString s =
        QString("%1: %2 lines, %3 recorded values in %4 recording%5.")
            .arg(QFileInfo(path_).fileName(), thousands(table_.lines), thousands(table_.size()),
                 thousands(recordings), recordings == 1 ? "" : "s");
    if (table_.skipped != 0)
        s += QString(" %1 line%2 could not be read and %3 left out; the first is line %4.")
                 .arg(thousands(table_.skipped), table_.skipped == 1 ? "" : "s",
                      table_.skipped == 1 ? "is" : "are", thousands(table_.firstSkipped));
    return s + partText_;
}

QString RecordViewer::cursorText() const { return cursor_->text(); }

void RecordViewer::showCursor(size_t row) {
    // Also catches the empty table, where even row 0 is out of range and must not be indexed.
    if (row >= table_.size()) {
        cursor_->setText("No recorded values.");
        return;
    }
    const RecordStamp s = table_.stamp(row);
    QString text =
        QString::asprintf("LINE %u   %02d-%02d-%04d %02d:%02d:%02d", unsigned(table_.line[row]),
                          s.month, s.day, s.year, s.hour, s.minute, s.second);
    const RecordValues v = table_.values(row);
    for (const RecordColumn& c : kRecordColumns)
        text += QString::asprintf("%s%s %d", c.groupStart ? "   " : "  ", c.label, int(c.of(v)));
    cursor_->setText(text);
}

// A mark of -1 is unset and falls back to the first or last row. Marks may be set in either order:
// start 80 and end 20 give 20 to 80. The arithmetic is signed so that n - 1 can be -1 on an empty
// table; both results are then 0, although there is no row 0, so check the table's size first.
void RecordViewer::markedRange(size_t* first, size_t* last) const {
    const long long n = (long long)table_.size();
    long long a = startMark_ >= 0 ? startMark_ : 0;
    long long b = endMark_ >= 0 ? endMark_ : n - 1;
    if (a > b) std::swap(a, b);
    *first = size_t(std::max(0LL, a));
    *last = size_t(std::max(0LL, std::min(b, n - 1)));
}

void RecordViewer::updateButtons() {
    const bool busy = reading();
    const bool any = table_.size() > 0 && !busy;
    const bool running = replay_.running();
    open_->setEnabled(!running && !busy);
    reload_->setEnabled(!running && !busy && reader_ != nullptr);
    // PLAY stays usable during a held replay, because pressing it then continues the run.
    play_->setEnabled(replayable_ && any && (!running || replay_.paused()));
    pause_->setEnabled(running);
    pause_->setText(running && replay_.paused() ? "CONTINUE" : "PAUSE");
    step_->setEnabled(replayable_ && any);
    stop_->setEnabled(running);
    for (QWidget* w : {static_cast<QWidget*>(reset_), static_cast<QWidget*>(markStart_),
                       static_cast<QWidget*>(markEnd_), static_cast<QWidget*>(clearMarks_),
                       static_cast<QWidget*>(png_), static_cast<QWidget*>(csv_)})
        w->setEnabled(any);
}

void RecordViewer::replayShown(void* self, size_t row) {
    // Held or stepping, the cursor follows; playing, the charts are left alone so the
    // replay costs what a live frame costs.
    auto* v = static_cast<RecordViewer*>(self);
    if (v->replay_.paused()) v->view_->setCursorRow(row);
}

void RecordViewer::play() {
    // Reached when PLAY is pressed while an earlier play() is still inside run(): it only lifts
    // the pause, and the outer call carries on.
    if (replay_.running()) {
        replay_.pause(false);
        updateButtons();
        return;
    }
    size_t first, last;
    markedRange(&first, &last);
    const QByteArray name = QFileInfo(path_).fileName().toUtf8();
    replay_.setSpeed(Replay::Speed(speed_->currentIndex()));
    // The replay does not count as running until run() is entered, so updateButtons() could not
    // set this state yet; the buttons are set by hand.
    open_->setEnabled(false);
    play_->setEnabled(false);
    pause_->setEnabled(true);
    stop_->setEnabled(true);
    if (replay_.paused()) pause_->setText("CONTINUE");
    // Returns when the replay has ended. Until then it uses the table and the name, so both must
    // stay alive, and OPEN and RELOAD are disabled meanwhile.
    replay_.run(table_, first, last, name.constData(), &RecordViewer::replayShown, this);
    // The cursor was not moved while playing, so it catches up with the row the replay ended on.
    view_->setCursorRow(replay_.row());
    updateButtons();
    // Carries out the close that closeEvent put off; the replay is no longer running, so this time
    // it goes through.
    if (closeWhenReplayEnds_) close();
}

void RecordViewer::closeEvent(QCloseEvent* e) {
    // The replay loop runs inside this window's button: end it first, close after it.
    if (replay_.running()) {
        replay_.stop();
        closeWhenReplayEnds_ = true;
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

bool RecordViewer::askPath(const char* defaultName, const char* filter, const char* title,
                           QString* path) {
    // Must remain an array: sizeof passes its full 4096 bytes to the dialog as the limit.
    char chosen[kPathBytes];
    if (ui::saveFileSelectPopup(defaultName, filter, title, chosen, sizeof chosen) == ui::FileNone)
        return false;
    *path = QFile::decodeName(chosen);
    return true;
}

void RecordViewer::askOpen() {
    char chosen[kPathBytes];
    // Only an existing file will do here, whereas askPath takes any answer except FileNone, since
    // a file to write may be new.
    if (ui::openFileSelectPopup("RecordFile.dat", "*.dat", "RECORD FILE", chosen, sizeof chosen) !=
        ui::FileExisting)
        return;
    if (!open(QFile::decodeName(chosen))) {
        const QByteArray why = ("The record file cannot be read:\n" + error_).toUtf8();
        ui::messagePopup("ATTENTION!", why.constData());
    }
}

void RecordViewer::exportPng(const QString& path, int width, int height) {
    if (!view_->exportPng(path, width, height))
        ui::messagePopup("ATTENTION!", "The picture could not be saved!");
}

void RecordViewer::askExportPng() {
    QString path;
    if (!askPath("RecordView.png", "*.png", "EXPORT PICTURE", &path)) return;
    // The combo box index selects the entry in kPngSizes, so both must keep the same order. With
    // nothing selected the index is -1, which is raised to 0, the window's own size.
    const PngSize& s = kPngSizes[std::max(0, pngSize_->currentIndex())];
    exportPng(path, s.width, s.height);
}

bool RecordViewer::exportCsv(const QString& path) {
    size_t first, last;
    markedRange(&first, &last);
    int err = 0;
    // On failure err receives the error number that strerror turns into the reason shown below.
    if (WriteRecordCsv(QFile::encodeName(path).constData(), table_, first, last, &err)) return true;
    const QByteArray text = QString("The lines could not be saved!\n%1")
                                .arg(QString::fromLocal8Bit(std::strerror(err)))
                                .toUtf8();
    ui::messagePopup("ATTENTION!", text.constData());
    return false;
}

void RecordViewer::askExportCsv() {
    QString path;
    if (askPath("RecordLines.csv", "*.csv", "EXPORT LINES", &path)) exportCsv(path);
}

RecordViewer* OpenRecordViewer(const char* path, QString* why) {
    const int main = ui::mainWindowHandle();
    auto* v = new RecordViewer(main > 0 ? ui::panelWidget(main) : nullptr);
    if (!v->open(QFile::decodeName(path))) {
        // The text is built before the viewer is deleted, since it comes from the viewer; after a
        // failed open fileText() gives the error.
        const QString text = "The record file cannot be read:\n" + v->fileText();
        delete v;
        if (why)
            *why = text;
        else
            ui::messagePopup("ATTENTION!", text.toUtf8().constData());
        return nullptr;
    }
    RememberWindowPlace(v, "RecordViewerWindow");  // where the operator left the last one
    v->show();
    v->raise();
    v->activateWindow();
    return v;
}

}  // namespace velmora

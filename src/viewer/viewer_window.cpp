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

// The picture sizes offered besides the window's own.
struct PngSize {
    const char* label;
    int width, height;
};
const PngSize kPngSizes[] = {
    {"WINDOW SIZE", 0, 0},
    {"1280 x 720", 1280, 720},
    {"1920 x 1080", 1920, 1080},
    {"3840 x 2160", 3840, 2160},
};

}  // namespace

QString RecordViewer::thousands(uint64_t n) {
    return QLocale(QLocale::English).toString(qulonglong(n));
}

RecordViewer::RecordViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("RECORD FILE VIEWER");
    auto* top = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    open_ = button("VIEWER_OPEN", "OPEN FILE", " Opens another record file in this window. ");
    file_ = new QLabel(this);
    file_->setObjectName("VIEWER_FILE");
    file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    withHelp(file_,
             " The record file shown, its lines and recordings, \n and the lines that could "
             "not be read: they are left out. ");
    reload_ = button("VIEWER_RELOAD", "RELOAD",
                     " Reads on what was written to the file since it was read, \n and what "
                     "CANCEL left unread. ");
    progress_ = new QProgressBar(this);
    progress_->setObjectName("VIEWER_PROGRESS");
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    withHelp(progress_, " How much of the file is read. ");
    cancel_ = button("VIEWER_CANCEL", "CANCEL",
                     " Stops reading the file: the lines read so far are shown. \n RELOAD reads "
                     "on. ");
    fileRow->addWidget(open_);
    fileRow->addWidget(reload_);
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(progress_);
    fileRow->addWidget(cancel_);
    top->addLayout(fileRow);
    progress_->hide();
    cancel_->hide();
    readTimer_ = new QTimer(this);
    readTimer_->setInterval(50);
    connect(readTimer_, &QTimer::timeout, this, [this] { readingStep(); });
    replayable_ = ui::mainWindowHandle() > 0;

    auto* viewRow = new QHBoxLayout;
    reset_ = button("VIEWER_RESET", "RESET VIEW", " Shows the whole file again. \n Key: Home. ");
    markStart_ = button("VIEWER_MARK_START", "MARK START",
                        " Marks the line under the cursor as the first line \n of the replay "
                        "and of the exported lines. ");
    markEnd_ = button("VIEWER_MARK_END", "MARK END",
                      " Marks the line under the cursor as the last line \n of the replay and "
                      "of the exported lines. ");
    clearMarks_ = button("VIEWER_CLEAR_MARKS", "CLEAR MARKS",
                         " Removes both marks: replay and export take the whole file. ");
    pngSize_ = new QComboBox(this);
    pngSize_->setObjectName("VIEWER_PNG_SIZE");
    for (const PngSize& s : kPngSizes) pngSize_->addItem(s.label);
    withHelp(pngSize_, " The size of the exported picture. ");
    png_ = button("VIEWER_EXPORT_PNG", "EXPORT PICTURE",
                  " Saves the charts as they are shown now \n as a PNG picture of the chosen "
                  "size. ");
    csv_ = button("VIEWER_EXPORT_CSV", "EXPORT LINES",
                  " Saves the lines between the marks (all lines without marks) \n as "
                  "comma-separated values for a spreadsheet. ");
    for (QWidget* w : {static_cast<QWidget*>(reset_), static_cast<QWidget*>(markStart_),
                       static_cast<QWidget*>(markEnd_), static_cast<QWidget*>(clearMarks_)})
        viewRow->addWidget(w);
    viewRow->addStretch(1);
    viewRow->addWidget(pngSize_);
    viewRow->addWidget(png_);
    viewRow->addWidget(csv_);
    top->addLayout(viewRow);

    auto* replayRow = new QHBoxLayout;
    auto* replayLabel = new QLabel("REPLAY ON THE DATA PAGE:", this);
    withHelp(replayLabel,
             " Plays the file, or the lines between the marks, \n through the data page's "
             "displays and graphs. \n No exchange with the sensor runs meanwhile. ");
    play_ = button("VIEWER_PLAY", "PLAY",
                   " Plays the lines through the data page: \n the whole file, or from MARK START "
                   "to MARK END. \n Continues a paused replay. ");
    pause_ = button("VIEWER_PAUSE", "PAUSE", " Holds the replay at the line shown. ");
    step_ = button("VIEWER_STEP", "STEP", " Shows the next line, then holds the replay. ");
    stop_ = button("VIEWER_STOP", "STOP", " Ends the replay. ");
    speed_ = new QComboBox(this);
    speed_->setObjectName("VIEWER_SPEED");
    speed_->addItems({"1x (AS RECORDED)", "10x", "AS FAST AS DRAWN"});
    withHelp(speed_,
             " The pace of the replay: as the lines were recorded, \n ten times that, or each "
             "line as soon as the last one is drawn. ");
    replayRow->addWidget(replayLabel);
    for (QWidget* w :
         {static_cast<QWidget*>(play_), static_cast<QWidget*>(pause_), static_cast<QWidget*>(step_),
          static_cast<QWidget*>(stop_), static_cast<QWidget*>(speed_)})
        replayRow->addWidget(w);
    replayRow->addStretch(1);
    top->addLayout(replayRow);

    view_ = new StripView(this);
    view_->setObjectName("VIEWER_CHARTS");
    view_->setMinimumSize(480, 360);
    top->addWidget(view_, 1);

    cursor_ = new QLabel(this);
    cursor_->setObjectName("VIEWER_CURSOR");
    cursor_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    withHelp(cursor_,
             " All values of the line under the cursor, \n with its date, time and line "
             "number in the file. ");
    top->addWidget(cursor_);

    connect(open_, &QPushButton::clicked, this, [this] { askOpen(); });
    connect(reload_, &QPushButton::clicked, this, [this] { reload(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelReading(); });
    connect(reset_, &QPushButton::clicked, view_, &StripView::resetView);
    connect(markStart_, &QPushButton::clicked, this, [this] {
        startMark_ = (long long)view_->cursorRow();
        view_->setMarks(startMark_, endMark_);
    });
    connect(markEnd_, &QPushButton::clicked, this, [this] {
        endMark_ = (long long)view_->cursorRow();
        view_->setMarks(startMark_, endMark_);
    });
    connect(clearMarks_, &QPushButton::clicked, this, [this] {
        startMark_ = endMark_ = -1;
        view_->setMarks(-1, -1);
    });
    connect(png_, &QPushButton::clicked, this, [this] { askExportPng(); });
    connect(csv_, &QPushButton::clicked, this, [this] { askExportCsv(); });
    connect(play_, &QPushButton::clicked, this, [this] { play(); });
    connect(pause_, &QPushButton::clicked, this, [this] {
        replay_.pause(!replay_.paused());
        if (replay_.paused()) view_->setCursorRow(replay_.row());
        updateButtons();
    });
    connect(step_, &QPushButton::clicked, this, [this] {
        replay_.pause(true);
        replay_.step();
        if (!replay_.running()) play();
        updateButtons();
    });
    connect(stop_, &QPushButton::clicked, this, [this] { replay_.stop(); });
    connect(speed_, &QComboBox::currentIndexChanged, this,
            [this](int i) { replay_.setSpeed(Replay::Speed(i)); });
    connect(view_, &StripView::cursorMoved, this, &RecordViewer::showCursor);
    auto* home = new QShortcut(QKeySequence(Qt::Key_Home), this);
    connect(home, &QShortcut::activated, view_, &StripView::resetView);

    resize(1000, 720);
    updateButtons();
}

QPushButton* RecordViewer::button(const char* name, const char* label, const char* help) {
    auto* b = new QPushButton(label, this);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::TabFocus);  // keys go on to the charts after a click
    withHelp(b, help);
    return b;
}

void RecordViewer::withHelp(QWidget* w, const char* help) {
    help_.insert(w, help);
    w->installEventFilter(this);
}

// The right button shows the help text, here as on every control of the program.
bool RecordViewer::eventFilter(QObject* watched, QEvent* e) {
    const auto it = help_.constFind(watched);
    if (it == help_.constEnd()) return QWidget::eventFilter(watched, e);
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
    if (row >= table_.size()) {
        cursor_->setText("No recorded values.");
        return;
    }
    const RecordStamp s = table_.stamp(row);
    cursor_->setText(QString::asprintf(
        "LINE %u   %02d-%02d-%04d %02d:%02d:%02d   RED %u  GREEN %u  BLUE %u   X s %u  Y i %u  "
        "INT M %u   COLOR %u   delta C %d   TEMP %u",
        unsigned(table_.line[row]), s.month, s.day, s.year, s.hour, s.minute, s.second,
        unsigned(table_.r[row]), unsigned(table_.g[row]), unsigned(table_.b[row]),
        unsigned(table_.x[row]), unsigned(table_.y[row]), unsigned(table_.intensity[row]),
        unsigned(table_.col[row]), int(table_.deltaC[row]), unsigned(table_.temp[row])));
}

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
    if (replay_.running()) {
        replay_.pause(false);
        updateButtons();
        return;
    }
    size_t first, last;
    markedRange(&first, &last);
    const QByteArray name = QFileInfo(path_).fileName().toUtf8();
    replay_.setSpeed(Replay::Speed(speed_->currentIndex()));
    open_->setEnabled(false);
    play_->setEnabled(false);
    pause_->setEnabled(true);
    stop_->setEnabled(true);
    if (replay_.paused()) pause_->setText("CONTINUE");
    replay_.run(table_, first, last, name.constData(), &RecordViewer::replayShown, this);
    view_->setCursorRow(replay_.row());
    updateButtons();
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
    char chosen[kPathBytes];
    if (ui::saveFileSelectPopup(defaultName, filter, title, chosen, sizeof chosen) == ui::FileNone)
        return false;
    *path = QFile::decodeName(chosen);
    return true;
}

void RecordViewer::askOpen() {
    char chosen[kPathBytes];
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
    const PngSize& s = kPngSizes[std::max(0, pngSize_->currentIndex())];
    exportPng(path, s.width, s.height);
}

bool RecordViewer::exportCsv(const QString& path) {
    size_t first, last;
    markedRange(&first, &last);
    int err = 0;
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

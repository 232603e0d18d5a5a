// Building the viewer window: its rows of controls, the charts and the cursor readout, and
// what each control does when clicked.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/toolkit.h"
#include "viewer/strip_view.h"
#include "viewer/viewer_window.h"

namespace velmora {

// Creates the widgets first and connects them afterwards, because connectViewRow needs view_,
// which is made after its row of buttons. readTimer_ has to exist before anything asks reading().
// The window deletes itself when closed, so it must be created with new, and a pointer to it is
// dead after that.
RecordViewer::RecordViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("RECORD FILE VIEWER");
    auto* top = new QVBoxLayout(this);
    top->addLayout(fileRow());
    readTimer_ = new QTimer(this);
    // Twenty looks a second at the reader, enough for a smooth progress bar. The running timer is
    // also what reading() reports.
    readTimer_->setInterval(50);
    connect(readTimer_, &QTimer::timeout, this, [this] { readingStep(); });
    // Asked once, here: a main window created later does not make this viewer able to replay.
    replayable_ = ui::mainWindowHandle() > 0;

    top->addLayout(viewRow());
    top->addLayout(replayRow());
    view_ = new StripView(this);
    view_->setObjectName("VIEWER_CHARTS");
    view_->setMinimumSize(480, 360);
    // The charts alone have a stretch factor, so they take the height gained when the window
    // grows.
    top->addWidget(view_, 1);
    top->addWidget(cursorLine());

    connectFileRow();
    connectViewRow();
    connectReplayRow();
    resize(1000, 720);
    updateButtons();
}

// OPEN, RELOAD, the file's name and lines, and the progress of its reading with CANCEL.
QLayout* RecordViewer::fileRow() {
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
    // In thousandths, the scale readingStep computes: a file read halfway gives 500.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    withHelp(progress_, " How much of the file is read. ");
    cancel_ = button("VIEWER_CANCEL", "CANCEL",
                     " Stops reading the file: the lines read so far are shown. \n RELOAD reads "
                     "on. ");
    fileRow->addWidget(open_);
    fileRow->addWidget(reload_);
    // The file's name takes the spare width, which keeps the bar and CANCEL at the right edge.
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(progress_);
    fileRow->addWidget(cancel_);
    // Both show only during a reading: startReading brings them up and readingStep hides them when
    // the reader is done.
    progress_->hide();
    cancel_->hide();
    return fileRow;
}

// RESET VIEW, the marks, and the exports.
QLayout* RecordViewer::viewRow() {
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
    // The entries keep the order of kPngSizes, so the index of the chosen entry is also its index
    // in that table.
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
    // The stretch pushes the export controls to the right, apart from the view and mark buttons on
    // the left.
    viewRow->addStretch(1);
    viewRow->addWidget(pngSize_);
    viewRow->addWidget(png_);
    viewRow->addWidget(csv_);
    return viewRow;
}

// The replay through the data page.
QLayout* RecordViewer::replayRow() {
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
    // The order must match Replay::Speed, since connectReplayRow casts the index to it: entry 1
    // becomes TenTimes. The first entry is Recorded, which is also the starting value in Replay,
    // so the two agree before the operator chooses anything.
    speed_->addItems({"1x (AS RECORDED)", "10x", "AS FAST AS DRAWN"});
    withHelp(speed_,
             " The pace of the replay: as the lines were recorded, \n ten times that, or each "
             "line as soon as the last one is drawn. ");
    replayRow->addWidget(replayLabel);
    // The list mixes buttons with a combo box, and a braced list needs one common type, hence the
    // casts.
    for (QWidget* w :
         {static_cast<QWidget*>(play_), static_cast<QWidget*>(pause_), static_cast<QWidget*>(step_),
          static_cast<QWidget*>(stop_), static_cast<QWidget*>(speed_)})
        replayRow->addWidget(w);
    replayRow->addStretch(1);
    return replayRow;
}

QWidget* RecordViewer::cursorLine() {
    cursor_ = new QLabel(this);
    cursor_->setObjectName("VIEWER_CURSOR");
    cursor_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    withHelp(cursor_,
             " All values of the line under the cursor, \n with its date, time and line "
             "number in the file. ");
    return cursor_;
}

// CANCEL only passes a request to the reader. The window leaves its reading state later, when
// readingStep finds the reader done.
void RecordViewer::connectFileRow() {
    connect(open_, &QPushButton::clicked, this, [this] { askOpen(); });
    connect(reload_, &QPushButton::clicked, this, [this] { reload(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelReading(); });
}

void RecordViewer::connectViewRow() {
    connect(reset_, &QPushButton::clicked, view_, &StripView::resetView);
    // The marks are kept twice: here for the window, where they outlast a RELOAD, and in the view
    // for drawing. StripView::setTable clears the view's copy, so both must be set together. They
    // are signed because -1 means no mark, while the cursor's row is unsigned.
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
    // Fires for clicks and arrow keys and also for setCursorRow called from code, so the readout
    // follows the cursor whoever moved it.
    connect(view_, &StripView::cursorMoved, this, &RecordViewer::showCursor);
    // The charts handle Home themselves only while they have the keyboard focus; the shortcut
    // makes it work from the other controls of the window too.
    auto* home = new QShortcut(QKeySequence(Qt::Key_Home), this);
    connect(home, &QShortcut::activated, view_, &StripView::resetView);
}

// A replay runs as a loop inside the click that started it and handles events between the lines.
// PAUSE, STEP, STOP and the speed box therefore arrive while that loop is running, and act on it
// only by setting values in replay_ that it can read.
void RecordViewer::connectReplayRow() {
    connect(play_, &QPushButton::clicked, this, [this] { play(); });
    connect(pause_, &QPushButton::clicked, this, [this] {
        replay_.pause(!replay_.paused());
        // Brings the cursor to the line being held, so the readout shows its values and the mark
        // buttons apply to it.
        if (replay_.paused()) view_->setCursorRow(replay_.row());
        updateButtons();
    });
    connect(step_, &QPushButton::clicked, this, [this] {
        // Both flags must be set before play(): a replay started there returns only when it has
        // ended, and flags set afterwards would come too late. So STEP without a running replay
        // starts one that is already paused with one line to show.
        replay_.pause(true);
        replay_.step();
        if (!replay_.running()) play();
        updateButtons();
    });
    connect(stop_, &QPushButton::clicked, this, [this] { replay_.stop(); });
    // Takes effect during a running replay too, without starting it again.
    connect(speed_, &QComboBox::currentIndexChanged, this,
            [this](int i) { replay_.setSpeed(Replay::Speed(i)); });
}

// Makes a button owned by this window, with an object name by which it can be found and its help
// text registered. It gets no action here; the connect methods add that.
QPushButton* RecordViewer::button(const char* name, const char* label, const char* help) {
    auto* b = new QPushButton(label, this);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::TabFocus);  // keys go on to the charts after a click
    withHelp(b, help);
    return b;
}

// Stores the text under the widget and makes this window the widget's event filter, so one place
// can answer the request for help for labels, boxes and buttons alike.
void RecordViewer::withHelp(QWidget* w, const char* help) {
    help_.insert(w, help);
    w->installEventFilter(this);
}

}  // namespace velmora

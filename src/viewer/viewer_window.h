// The record-file viewer: a window of its own with the strip charts of one record file, a
// cursor that reads out a whole line, marks, the replay through the data page, and export
// of the view as a picture and of the marked lines for a spreadsheet.
//
// Every control shows its help text on a right click, as all controls of the program do.
#pragma once

#include <QHash>
#include <QString>
#include <QWidget>
#include <memory>

#include "viewer/record_file.h"
#include "viewer/record_reader.h"
#include "viewer/replay.h"

class QComboBox;
class QLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace velmora {

class StripView;

class RecordViewer : public QWidget {
    Q_OBJECT
public:
    explicit RecordViewer(QWidget* parent = nullptr);

    // Opens the file and reads it in the background, up to the length it has now, with a
    // progress bar and CANCEL; the charts show it when it is read. False, with the reason in
    // the window, when the file cannot be opened.
    bool open(const QString& path);
    // Reads on what was added to the file since it was read (RELOAD); what CANCEL left too.
    void reload();
    void cancelReading();
    bool reading() const;
    // Processes events until the reading has ended; false when `ms` passed first.
    bool waitForRead(int ms);
    // At most this many data lines are read; 0: as many as the machine's memory can spare.
    void setLineLimit(uint64_t lines) { lineLimit_ = lines; }

    StripView* view() const { return view_; }
    const RecordTable& table() const { return table_; }
    Replay& replay() { return replay_; }
    // The file, its lines and what could not be read; or why the file could not be read.
    QString fileText() const;
    QString cursorText() const;  // the line under the cursor, all values
    // The lines the marks bound (the whole file without marks), inclusive.
    void markedRange(size_t* first, size_t* last) const;

    // What the buttons do, for the buttons and the key.
    void play();
    void exportPng(const QString& path, int width, int height);
    bool exportCsv(const QString& path);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct PngSize {
        const char* label;
        int width, height;
    };
    static const PngSize kPngSizes[4];

    QLayout* fileRow();
    QLayout* viewRow();
    QLayout* replayRow();
    QWidget* cursorLine();
    void connectFileRow();
    void connectViewRow();
    void connectReplayRow();
    QPushButton* button(const char* name, const char* label, const char* help);
    void withHelp(QWidget* w, const char* help);
    void showCursor(size_t row);
    void updateButtons();
    void askOpen();
    void askExportPng();
    void askExportCsv();
    bool askPath(const char* defaultName, const char* filter, const char* title, QString* path);
    static void replayShown(void* self, size_t row);
    void startReading();
    void readingStep();
    static QString thousands(uint64_t n);

    RecordTable table_;
    std::unique_ptr<RecordFile> reader_;
    bool fresh_ = false;  // the reading is of a file just opened, not a RELOAD
    QString partText_;    // which part of the file was read, when not all of it
    uint64_t lineLimit_ = 0;
    bool replayable_ = false;  // the data page is there to replay the lines on
    QTimer* readTimer_;
    QProgressBar* progress_;
    QString path_;
    QString error_;  // why the last file could not be read
    Replay replay_;
    StripView* view_;
    QLabel *file_, *cursor_;
    QPushButton *open_, *reload_, *cancel_, *reset_, *markStart_, *markEnd_, *clearMarks_, *play_,
        *pause_, *step_, *stop_, *png_, *csv_;
    QComboBox *speed_, *pngSize_;
    QHash<QObject*, const char*> help_;
    long long startMark_ = -1, endMark_ = -1;
    bool closeWhenReplayEnds_ = false;
};

// Opens a viewer window on the record file at `path`, owned by the main window (or by no
// window when there is none). On a file that cannot be read the operator is told why and no
// window opens; nullptr then. With `why`, the reason goes there instead of into a pop-up.
RecordViewer* OpenRecordViewer(const char* path, QString* why = nullptr);

}  // namespace velmora

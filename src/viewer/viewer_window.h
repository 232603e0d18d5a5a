// The record-file viewer: a window of its own with the strip charts of one record file, a
// cursor that reads out a whole line, marks, the replay through the data page, and export
// of the view as a picture and of the marked lines for a spreadsheet.
//
// Every control shows its help text on a right click, as all controls of the program do.
#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include "viewer/record_reader.h"
#include "viewer/replay.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace velmora {

class StripView;

class RecordViewer : public QWidget {
    Q_OBJECT
public:
    explicit RecordViewer(QWidget* parent = nullptr);

    // Reads the file and shows it whole. False, with the reason in the window, when the file
    // cannot be read.
    bool open(const QString& path);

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
    QPushButton* button(const char* name, const char* label, const char* help);
    void withHelp(QWidget* w, const char* help);
    void showCursor(size_t row);
    void updateButtons();
    void askOpen();
    void askExportPng();
    void askExportCsv();
    bool askPath(const char* defaultName, const char* filter, const char* title, QString* path);
    static void replayShown(void* self, size_t row);

    RecordTable table_;
    QString path_;
    QString error_;  // why the last file could not be read
    Replay replay_;
    StripView* view_;
    QLabel *file_, *cursor_;
    QPushButton *open_, *reset_, *markStart_, *markEnd_, *clearMarks_, *play_, *pause_, *step_,
        *stop_, *png_, *csv_;
    QComboBox *speed_, *pngSize_;
    QHash<QObject*, const char*> help_;
    long long startMark_ = -1, endMark_ = -1;
    bool closeWhenReplayEnds_ = false;
};

// Opens a viewer window on the record file at `path`, owned by the main window (or by no
// window when there is none). On a file that cannot be read the operator is told why and no
// window opens; nullptr then.
RecordViewer* OpenRecordViewer(const char* path);

}  // namespace velmora

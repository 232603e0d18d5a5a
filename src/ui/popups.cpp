// Pop-ups through one replaceable responder: real dialogs in the program, a script in tests.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstring>

#include "ui/internal.h"

namespace ui {

namespace {

class DialogResponder : public Responder {
public:
    // A message box opens centred over the window it belongs to (QDialog places itself over
    // its parent), which is the main window when no window is active.
    void message(const QString& title, const QString& text) override {
        QMessageBox::information(popupOwner(), title, text);
    }
    bool confirm(const QString& title, const QString& text) override {
        return QMessageBox::question(popupOwner(), title, text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    FileSelectResult fileSelect(const QString& startDir, const QString& defaultName,
                                const QString& filter, const QString& title,
                                QString* path) override {
        const QString proposal = QDir(startDir).filePath(defaultName);
        QString chosen =
            QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposal, filter,
                                         nullptr, QFileDialog::DontConfirmOverwrite);
        if (chosen.isEmpty()) return FileNone;
        if (path) *path = chosen;
        return QFileInfo::exists(chosen) ? FileExisting : FileNew;
    }
    FileSelectResult fileOpen(const QString& startDir, const QString& defaultName,
                              const QString& filter, const QString& title, QString* path) override {
        // The usual name is chosen at first only where such a file is there to open.
        const QString proposal = QDir(startDir).filePath(defaultName);
        const QString start = QFileInfo(proposal).isFile() ? proposal : startDir;
        QString chosen =
            QFileDialog::getOpenFileName(QApplication::activeWindow(), title, start, filter);
        if (chosen.isEmpty() || !QFileInfo::exists(chosen)) return FileNone;
        if (path) *path = chosen;
        return FileExisting;
    }
};

DialogResponder g_dialogs;
Responder* g_responder = nullptr;
bool g_ended = false;  // the program ends: every pop-up gives its Cancel answer
QString g_documents;   // in place of the platform's documents folder, when set
QString g_lastFolder;  // the folder of the file chosen last, while there is one
QString g_folderFile;  // where it is kept for the next run; empty: for this run only

constexpr qint64 kFolderFileMax = 4096;

// The folder chosen last becomes the start of every dialog, in this run and the next.
void noteLastFolder(const QString& folder) {
    g_lastFolder = folder;
    if (g_folderFile.isEmpty() || folder.isEmpty()) return;
    QSaveFile out(g_folderFile);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(folder.toUtf8() + "\n");
        out.commit();  // a folder that cannot be kept is only this run's
    }
}

enum class FileDialog { Save, Open };

FileSelectResult askFile(FileDialog kind, const char* defaultName, const char* filter,
                         const char* title, char* path, int pathSize) {
    if (g_ended) return FileNone;
    QString chosen;
    const QString start = fileStartFolder();
    const QString name = QString::fromUtf8(defaultName);
    const QString filters = QString::fromUtf8(filter);
    const QString heading = QString::fromUtf8(title);
    FileSelectResult r = kind == FileDialog::Open
                             ? responder()->fileOpen(start, name, filters, heading, &chosen)
                             : responder()->fileSelect(start, name, filters, heading, &chosen);
    if (r == FileNone || g_ended) return FileNone;
    noteLastFolder(QFileInfo(chosen).absolutePath());
    QByteArray bytes = chosen.toLocal8Bit();
    // A path that does not fit the caller's buffer is refused rather than cut short.
    if (!path || pathSize <= 0 || bytes.size() >= pathSize) return FileNone;
    memcpy(path, bytes.constData(), size_t(bytes.size()) + 1);
    return r;
}

}  // namespace

void setResponder(Responder* r) { g_responder = r; }
Responder* responder() { return g_responder ? g_responder : &g_dialogs; }

void endPopups() {
    g_ended = true;
    // Each of them runs its own event loop, one inside the other; closing all of them lets
    // every loop return once the one inside it has.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (!w->isVisible()) continue;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else if (w->windowType() == Qt::Popup)
            w->close();
    }
}

bool popupsEnded() { return g_ended; }

void messagePopup(const char* title, const char* text) {
    if (g_ended) return;
    responder()->message(QString::fromUtf8(title), QString::fromUtf8(text));
}

// A question open when the program ends is answered No, whatever its dialog returned.
bool confirmPopup(const char* title, const char* text) {
    if (g_ended) return false;
    const bool yes = responder()->confirm(QString::fromUtf8(title), QString::fromUtf8(text));
    return yes && !g_ended;
}

QString filesFolder() {
    QString documents = g_documents.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                            : g_documents;
    if (documents.isEmpty()) documents = QDir::homePath();
    const QString own = QDir(documents).filePath("Velmora");
    if (QDir().mkpath(own)) return own;
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void setDocumentsFolder(const QString& dir) {
    g_documents = dir;
    g_lastFolder.clear();
}

void keepLastFolderIn(const QString& file) {
    g_folderFile = file;
    g_lastFolder.clear();
    // One line, an absolute folder; anything else (a device, a huge file) is passed over.
    const QFileInfo info(file);
    QFile in(file);
    if (!info.isFile() || info.size() > kFolderFileMax || !in.open(QIODevice::ReadOnly)) return;
    const QString folder = QString::fromUtf8(in.readLine(kFolderFileMax).trimmed());
    if (QDir::isAbsolutePath(folder)) g_lastFolder = folder;
}

QString fileStartFolder() {
    if (!g_lastFolder.isEmpty() && QFileInfo(g_lastFolder).isDir()) return g_lastFolder;
    return filesFolder();
}

FileSelectResult fileSelectPopup(const char* defaultName, const char* filter, const char* title,
                                 char* path, int pathSize) {
    return askFile(FileDialog::Save, defaultName, filter, title, path, pathSize);
}

FileSelectResult openFileSelectPopup(const char* defaultName, const char* filter, const char* title,
                                     char* path, int pathSize) {
    return askFile(FileDialog::Open, defaultName, filter, title, path, pathSize);
}

FileSelectResult saveFileSelectPopup(const char* defaultName, const char* filter, const char* title,
                                     char* path, int pathSize) {
    QByteArray chosen(pathSize > 0 ? pathSize : 1, '\0');
    const QString lastFolder = g_lastFolder;
    const FileSelectResult r = fileSelectPopup(defaultName, filter, title, chosen.data(), pathSize);
    if (r == FileNone) return FileNone;
    if (r == FileExisting &&
        !confirmPopup("ATTENTION!", "File already exists! \nDo you want to replace it?")) {
        noteLastFolder(lastFolder);  // nothing was chosen
        return FileNone;
    }
    memcpy(path, chosen.constData(), strlen(chosen.constData()) + 1);
    return r;
}

}  // namespace ui

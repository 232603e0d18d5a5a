// Pop-ups through one replaceable responder: real dialogs in the program, a script in tests.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <cstring>

#include "ui/internal.h"

namespace ui {

namespace {

bool g_ending = false;  // the program is ending: no message waits for its OK any more

class DialogResponder : public Responder {
public:
    void message(const QString& title, const QString& text) override {
        if (g_ending) return;
        QMessageBox::information(QApplication::activeWindow(), title, text);
    }
    bool confirm(const QString& title, const QString& text) override {
        return QMessageBox::question(QApplication::activeWindow(), title, text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    FileSelectResult fileSelect(const QString& startDir, const QString& defaultName,
                                const QString& filter, const QString& title,
                                QString* path) override {
        QFileInfo start(startDir);
        QString dir = start.isDir() ? startDir : start.absolutePath();
        QString proposal = QDir(dir).filePath(defaultName);
        QString chosen =
            QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposal, filter,
                                         nullptr, QFileDialog::DontConfirmOverwrite);
        if (chosen.isEmpty()) return FileNone;
        if (path) *path = chosen;
        return QFileInfo::exists(chosen) ? FileExisting : FileNew;
    }
};

DialogResponder g_dialogs;
Responder* g_responder = nullptr;

}  // namespace

void setResponder(Responder* r) { g_responder = r; }
Responder* responder() { return g_responder ? g_responder : &g_dialogs; }

void messagePopup(const char* title, const char* text) {
    responder()->message(QString::fromUtf8(title), QString::fromUtf8(text));
}

void dismissMessagePopups() {
    g_ending = true;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->isVisible() && box->buttons().size() == 1) box->reject();
    }
}

bool confirmPopup(const char* title, const char* text) {
    return responder()->confirm(QString::fromUtf8(title), QString::fromUtf8(text));
}

FileSelectResult fileSelectPopup(const char* startDir, const char* defaultName, const char* filter,
                                 const char* title, char* path, int pathSize) {
    QString chosen;
    FileSelectResult r =
        responder()->fileSelect(QString::fromLocal8Bit(startDir), QString::fromUtf8(defaultName),
                                QString::fromUtf8(filter), QString::fromUtf8(title), &chosen);
    if (r == FileNone) return FileNone;
    QByteArray bytes = chosen.toLocal8Bit();
    // A path that does not fit the caller's buffer is refused rather than cut short.
    if (!path || pathSize <= 0 || bytes.size() >= pathSize) return FileNone;
    memcpy(path, bytes.constData(), size_t(bytes.size()) + 1);
    return r;
}

FileSelectResult saveFileSelectPopup(const char* startDir, const char* defaultName,
                                     const char* filter, const char* title, char* path,
                                     int pathSize) {
    QByteArray chosen(pathSize > 0 ? pathSize : 1, '\0');
    const FileSelectResult r =
        fileSelectPopup(startDir, defaultName, filter, title, chosen.data(), pathSize);
    if (r == FileNone) return FileNone;
    if (r == FileExisting &&
        !confirmPopup("ATTENTION!", "File already exists! \nDo you want to replace it?"))
        return FileNone;
    memcpy(path, chosen.constData(), strlen(chosen.constData()) + 1);
    return r;
}

}  // namespace ui

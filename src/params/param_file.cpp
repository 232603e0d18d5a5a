// ---- parameter file: SEND and GET with the FILE target -------------------------------------
#include "params/param_file.h"

#include <unistd.h>

#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/globals.h"
#include "common/regular_file.h"
#include "params/block.h"
#include "params/modes.h"
#include "params/panel_values.h"
#include "params/param_choices.h"
#include "params/param_file_format.h"
#include "params/param_names.h"
#include "params/refresh.h"
#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

namespace {

constexpr const char* kProposedName = "Parameter.ini";
constexpr const char* kFilter = "*.ini";
constexpr const char* kTitle = "Parameter";
constexpr const char* kAttention = "ATTENTION!";

// The file dialog of both directions: a save dialog to write, an open dialog to load. A
// chosen file is remembered, whatever happens to it afterwards. Saving over a file that is
// there asks first; declined, nothing is chosen.
bool selectParaFile(char path[kPathSize], bool saving) {
    const auto select = saving ? ui::saveFileSelectPopup : ui::openFileSelectPopup;
    if (select(kProposedName, kFilter, kTitle, path, kPathSize) == ui::FileNone) return false;
    std::snprintf(paraFileName, sizeof paraFileName, "%s", path);
    return true;
}

void reportWriteFailure(const char* path, const QString& reason) {
    const QString text = QString(
                             "The parameter file\n%1\ncould not be written: %2.\n"
                             "A file of that name that was there before is unchanged.")
                             .arg(QString::fromLocal8Bit(path), reason);
    ui::messagePopup(kAttention, text.toUtf8().constData());
}

void reportUnusableFile(const char* path, const QString& reason) {
    const QString text =
        QString("The parameter file\n%1\ncannot be loaded: %2\nNothing was changed.")
            .arg(QString::fromLocal8Bit(path), reason);
    ui::messagePopup(kAttention, text.toUtf8().constData());
}

QString faultText(const ParaFileResult& r) {
    switch (r.fault) {
        case ParaFileFault::TooFew:
            return QString(
                       "it holds only %1 of the %2 numbers; the number due on line %3 is missing.")
                .arg(r.count)
                .arg(kParaFileWords)
                .arg(r.line);
        case ParaFileFault::TooMany:
            return QString("line %1 goes on after the %2th number.")
                .arg(r.line)
                .arg(kParaFileWords);
        case ParaFileFault::NotANumber:
            return QString("line %1 holds no number.").arg(r.line);
        case ParaFileFault::Negative:
            return QString("line %1 holds a negative number.").arg(r.line);
        case ParaFileFault::TooLarge:
            return QString("line %1 holds a number above 65535.").arg(r.line);
        case ParaFileFault::None:
            break;
    }
    return QString();
}

// A value the pages cannot show would not load as what the file holds: its ring keeps the
// previous item (a slider stops at its end), and the next SEND writes that instead.
QString choiceText(const uint16_t words[kParaFileWords], int word) {
    char name[96], allowed[200];
    DescribeParaWord(word, name, sizeof name);
    DescribeParaChoices(word, words, allowed, sizeof allowed);
    return QString("line %1 holds %2 for the %3; allowed: %4.")
        .arg(word + 1)
        .arg(words[word])
        .arg(QString::fromLatin1(name), QString::fromLatin1(allowed));
}

// Reads the file at `path` into `words`, which keeps its old content unless all of the
// file is good. Reports what is wrong and returns false otherwise.
bool readParaFile(const char* path, uint16_t words[kParaFileWords]) {
    // Opened without waiting: a FIFO put there would hold the window for good.
    std::string why;
    const int fd = OpenRegularFile(path, why);
    if (fd < 0) {
        // A folder, a device, a pipe: nothing to load.
        const std::string reason = UnreadableReason(why);
        const bool noFile = reason == "it is a folder" || reason == "it is no regular file";
        reportUnusableFile(path, noFile ? QString("it is no regular file.")
                                        : QString::fromLocal8Bit(why.c_str()) + ".");
        return false;
    }
    ParaFileParser parser;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            reportUnusableFile(path, QString::fromLocal8Bit(std::strerror(error)) + ".");
            return false;
        }
        // The first fault ends the reading: a huge file is never read past it.
        if (n == 0 || !parser.feed(chunk, size_t(n))) break;
    }
    ::close(fd);
    static uint16_t fileWords[kParaFileWords];
    const ParaFileResult r = parser.finish(fileWords);
    if (r.fault != ParaFileFault::None) {
        reportUnusableFile(path, faultText(r));
        return false;
    }
    const int unshowable = FindUnshowableParaWord(fileWords);
    if (unshowable >= 0) {
        reportUnusableFile(path, choiceText(fileWords, unshowable));
        return false;
    }
    std::memcpy(words, fileWords, sizeof fileWords);
    return true;
}

}  // namespace

void SendParaToFile() {
    char path[kPathSize];
    if (!selectParaFile(path, true)) return;
    GetPanelValues();
    CopyVarsToPP();

    char bytes[kParaFileBytes];
    FormatParaFile(pp, bytes);
    // Written beside the target and renamed over it only when complete, so a full disk, a
    // crash or a pulled cable leaves the old file or the new one, never a mix of both.
    QSaveFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::WriteOnly)) {
        reportWriteFailure(path, f.errorString());
        return;
    }
    // The bytes are flushed and checked here: a commit renames whatever reached the
    // temporary file, and does not notice when the flush inside it fell short.
    errno = 0;
    if (f.write(bytes, qint64(sizeof bytes)) != qint64(sizeof bytes) || !f.flush()) {
        // After a short write Qt knows no reason; the system's own (disk full, file too
        // large) is the one the operator can act on.
        const QString reason =
            errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : f.errorString();
        f.cancelWriting();
        reportWriteFailure(path, reason);
        return;
    }
    if (!f.commit()) reportWriteFailure(path, f.errorString());
}

void ReadParaFromFile() {
    char path[kPathSize];
    if (!selectParaFile(path, false)) return;
    if (!readParaFile(path, pp)) return;

    CopyFileParatoVars();
    // The trigger ring offers the external modes only with external teach off, so that mode
    // goes first; then every control and every mode-dependent state.
    ui::setValue(PARAP1_EXTEACH, paraExteach);
    ui::setValue(PARAP1_LEDMODE, paraLedmode);
    InitExteach();
    SetPanelValues();
    InitPanelCtrlAttr();
}

}  // namespace velmora

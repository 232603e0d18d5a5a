// ---- table attributes ------------------------------------------------------------------------
#include "teach/table_attributes.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/regular_file.h"
#include "teach/table_attributes_file.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace velmora {

char file_name[kPathSize];

namespace {

constexpr const char* kDefaultName = "TableAttributes.cfg";
constexpr const char* kFilter = "*.cfg";
constexpr const char* kTitle = "TableAttributes";

// Writes the attributes as they stand on the page. The file is replaced in one step (written
// beside it, then renamed over it), so a failed save leaves the old file whole. On failure
// the reason goes to `why`.
bool writeTableAttributes(const char* path, QString* why) {
    static QByteArray texts[kAttrRowCount];
    const char* rows[kAttrRowCount];
    for (int r = 0; r < kAttrRowCount; ++r) {
        texts[r] = ui::cellText(TAP_TABLE, 1, r + 1).toUtf8();
        rows[r] = texts[r].constData();
    }
    const std::string bytes = FormatTableAttributes(sicolarr, rows);
    QSaveFile f(QString::fromLocal8Bit(path));
    // Flushed and checked before the rename: a commit after a failed flush can still put a
    // cut-off file in the old one's place.
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !f.flush() ||
        !f.commit()) {
        *why = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}

void reportSaveFailure(const char* path, const QString& why) {
    const QByteArray text = QByteArray("The table attributes could not be saved to \n") + path +
                            "\n(" + why.toLocal8Bit() + ").";
    ui::messagePopup("ATTENTION!", text.constData());
}

constexpr size_t kWhySize = kPathSize + 160;

// Reads the attributes of `path`; when they cannot be used, says why in `why` (the file and
// the line) and returns false.
bool readUsable(const char* path, TableAttributes* attr, char* why, size_t whySize,
                bool* missing = nullptr) {
    int badLine = 0;
    std::string reason;
    // A folder, a device, a pipe: nothing to load, and a pipe is never waited on.
    if (ReadTableAttributesFile(path, attr, &badLine, &reason, missing)) {
        why[0] = 0;
        return true;
    }
    if (badLine == 0)
        std::snprintf(why, whySize, "The file \n%s\ncannot be read: %s.", path,
                      UnreadableReason(reason).c_str());
    else
        std::snprintf(why, whySize, "The file \n%s\nholds no colour number in line %d.", path,
                      badLine);
    return false;
}

// A start-up file that is there but cannot be loaded still holds what somebody wrote into it
// (the row texts most of all), and the program started without it. It is replaced only when
// the operator says so.
bool mayReplaceStartupFile(const char* path) {
    const QFileInfo info(QString::fromLocal8Bit(path));
    if (!info.isFile()) return true;  // nothing there, or nothing a save could replace
    static TableAttributes attr;
    char why[kWhySize];
    if (readUsable(path, &attr, why, sizeof why)) return true;
    std::snprintf(why + std::strlen(why), sizeof why - std::strlen(why),
                  "\nReplace it with the present table attributes?");
    return ui::confirmPopup("ATTENTION!", why);
}

}  // namespace

void ApplyRowColor(int r, int32_t rgb) {
    if (r < 0 || r >= kAttrRowCount) return;
    const int c = rgb & 0xFFFFFF;
    ui::setCellColor(TTP_TABLE, 6, r + 1, c);
    ui::setCellColor(TAP_TABLE, 2, r + 1, c);
    ui::setCellColor(PARAP2_GROUPTABLE, 2, r + 1, c);
    ui::setCellColor(PARAP2_HOLDTABLE, 2, r + 2, c);  // its row 1 is the failure state
    sicolarr[r] = rgb;
}

void InitSrcPanel() {
    const bool automatic = ui::intValue(TAP_COLORMODE) != 0;
    ui::setDimmed(TAP_ROW, automatic);
    ui::setDimmed(TAP_COLOR, automatic);
    ui::setDimmed(TAP_SETROWCOLOR, automatic);
    ui::setVisible(DATAP_COLORBOX, automatic);
}

void SetRowColor() { ApplyRowColor(ui::intValue(TAP_ROW), ui::intValue(TAP_COLOR)); }

void SaveTableSettings() {
    if (ui::saveFileSelectPopup(kDefaultName, kFilter, kTitle, file_name, sizeof file_name) ==
        ui::FileNone)
        return;
    QString why;
    if (!writeTableAttributes(file_name, &why)) reportSaveFailure(file_name, why);
}

bool LoadTableAttributes(const char* path, char* why, size_t whySize, bool* missing) {
    static TableAttributes attr;
    if (!readUsable(path, &attr, why, whySize, missing)) {
        std::snprintf(why + std::strlen(why), whySize - std::strlen(why), " Nothing was changed.");
        return false;
    }
    static_assert(sizeof attr.colors == sizeof sicolarr, "the file's colours are the row colours");
    std::memcpy(sicolarr, attr.colors, sizeof sicolarr);
    for (int r = 0; r < kAttrRowCount; ++r) ui::setCell(TAP_TABLE, 1, r + 1, attr.texts[r]);
    for (int r = 0; r < kAttrRowCount; ++r) ApplyRowColor(r, sicolarr[r]);
    return true;
}

void GetTableSettings() {
    if (ui::openFileSelectPopup(kDefaultName, kFilter, kTitle, file_name, sizeof file_name) ==
        ui::FileNone)
        return;
    char why[kWhySize];
    if (!LoadTableAttributes(file_name, why, sizeof why)) ui::messagePopup("ATTENTION!", why);
}

void SetStartupArray() {
    const int n = snprintf(file_name, sizeof file_name, "%s%c%s", proj_dir,
                           QDir::separator().toLatin1(), "StartupFile.cfg");
    QString why = QStringLiteral("path too long");
    const bool fits = n >= 0 && n < int(sizeof file_name);
    if (fits && !mayReplaceStartupFile(file_name)) return;
    if (!fits || !writeTableAttributes(file_name, &why)) {
        reportSaveFailure(file_name, why);
        return;
    }
    ui::messagePopup("INFO!", "File has been saved as \nstartup configuration file.");
}

}  // namespace velmora

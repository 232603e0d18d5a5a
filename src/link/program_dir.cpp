#include "link/program_dir.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace velmora {

QString PerUserProgramDirectory() {
    // The window program's application data folder: its name is "Velmora" and it sets no
    // organisation, so the folder is the generic data folder's "Velmora".
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath("Velmora");
}

bool FolderIsWritable(const QString& dir) {
    // Creating a file needs the right to write the folder and to pass through it.
    return !dir.isEmpty() && ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
}

QString ChooseProgramDirectory(const QString& programDir, bool programDirWritable,
                               const QString& perUserDir) {
    if (programDirWritable || perUserDir.isEmpty()) return programDir;
    if (!QDir().mkpath(perUserDir)) return programDir;
    return perUserDir;
}

QString ProgramDirectory() {
    const QString own = QCoreApplication::applicationDirPath();
    return ChooseProgramDirectory(own, FolderIsWritable(own), PerUserProgramDirectory());
}

QString InstalledDataDirectory() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/velmora");
}

}  // namespace velmora

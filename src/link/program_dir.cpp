#include "link/program_dir.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmora {

namespace {

// The folder with its links resolved while it exists (/bin is /usr/bin on most systems),
// else only cleaned.
QString resolved(const QString& dir) {
    if (dir.isEmpty()) return dir;
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(dir) : canonical;
}

}  // namespace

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

QStringList InstallPrefixes() {
    QStringList prefixes = {"/usr"};
    const QString built = QDir::cleanPath(QStringLiteral(VELMORA_INSTALL_PREFIX));
    if (!prefixes.contains(built)) prefixes << built;
    return prefixes;
}

bool IsInstalledProgram(const QString& exeDir, const QStringList& prefixes) {
    const QString dir = resolved(exeDir);
    for (const QString& p : prefixes) {
        const QString prefix = resolved(p);
        if (prefix.isEmpty() || prefix == "/") continue;
        if (dir == prefix || dir.startsWith(prefix + '/')) return true;
    }
    return false;
}

QString ChooseProgramDirectory(const QString& programDir, bool installed, bool programDirWritable,
                               const QString& perUserDir) {
    if ((programDirWritable && !installed) || perUserDir.isEmpty()) return programDir;
    if (!QDir().mkpath(perUserDir)) return programDir;
    return perUserDir;
}

QString ProgramDirectory() {
    const QString own = QCoreApplication::applicationDirPath();
    return ChooseProgramDirectory(own, IsInstalledProgram(own, InstallPrefixes()),
                                  FolderIsWritable(own), PerUserProgramDirectory());
}

QString InstalledDataDirectory() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/velmora");
}

}  // namespace velmora

// ---- the administrator's folder ----------------------------------------------------------
#include "app/system_folder.h"

#ifndef VELMORA_SYSTEM_CONFIG_DIR
// Must be a string literal when the build defines it, because QStringLiteral takes nothing else.
#define VELMORA_SYSTEM_CONFIG_DIR "/etc/velmora"
#endif

namespace velmora {

namespace {
QString g_administratorFolder = QStringLiteral(VELMORA_SYSTEM_CONFIG_DIR);
}  // namespace

QString AdministratorFolder() { return g_administratorFolder; }

void SetAdministratorFolder(const char* dir) {
    // Only nullptr brings back the build's folder. Copies that AdministratorFolder has already
    // returned keep the old path.
    g_administratorFolder =
        dir ? QString::fromLocal8Bit(dir) : QStringLiteral(VELMORA_SYSTEM_CONFIG_DIR);
}

}  // namespace velmora

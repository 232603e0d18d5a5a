// The administrator's folder: settings an integrator or administrator installs for every user
// (the service password, the banner's contact). Its files take precedence over those in the
// program's directory.
#pragma once

#include <QString>

namespace velmora {

// /etc/velmora, the build's VELMORA_SYSTEM_CONFIG_DIR, unless a test pointed it elsewhere.
QString AdministratorFolder();
// Points the administrator's folder at `dir`; nullptr restores the build's.
void SetAdministratorFolder(const char* dir);

}  // namespace velmora

// A service password setting file ("ServicePassword.cfg", its line: service/password_file.h) as
// the window and velmora-cli read and write it: the salted PBKDF2-SHA256 key, never the
// password. QtCore and QtNetwork's key derivation only, no widgets.
#pragma once

#include <QString>
#include <string>

#include "service/password_file.h"

namespace velmora {

inline constexpr int kServicePasswordLength = 6;  // a new password: this many letters a..z

// Why a new service password is not acceptable; None when it is.
enum class NewPasswordFault { None, TooShort, TooLong, OtherCharacters };

// A new service password is six lower-case letters a..z, like the documented one. A text
// with any other character is OtherCharacters whatever its length; else its length decides.
NewPasswordFault CheckNewServicePassword(const char* password);

// What is at a setting file's path.
struct PasswordSettingFile {
    enum State { Missing, Usable, Unusable } state = Missing;
    PasswordSetting setting{};  // when Usable
    std::string why;            // when Unusable: "Permission denied", "not a regular file", ...
};

// Reads the setting at `path` without blocking: Missing when nothing is there; Unusable for
// anything there that is no setting (cut short, garbage, unreadable, a FIFO, a folder).
PasswordSettingFile ReadPasswordSettingFile(const QString& path);

// True when `entered` (UTF-8, not empty) is the password whose key `s` holds. Compares in a
// time that tells nothing about how much of it was right.
bool PasswordSettingMatches(const PasswordSetting& s, const char* entered);

// The setting for `password`, under a fresh random salt.
PasswordSetting NewPasswordSetting(const char* password);

// Writes `password`'s setting to `path` in place of what was there, readable and writable
// by its owner only (0600). Returns false, with `why` set and the file unchanged, when
// CheckNewServicePassword refuses the text or the file cannot be written.
bool WritePasswordSettingFile(const QString& path, const char* password, QString* why = nullptr);

}  // namespace velmora

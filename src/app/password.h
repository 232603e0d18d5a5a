// The service password that guards the offset calibration page.
//
// It is kept as a salted SHA-256 hash in "ServicePassword.cfg" in the program's directory,
// never in the clear. Without that file (or with one that cannot be read) the sensor's
// documented service password applies.
#pragma once

namespace velmora {

inline constexpr int kServicePasswordMax = 20;    // characters the password entry takes
inline constexpr int kServicePasswordLength = 6;  // a new password: this many letters a..z
inline constexpr const char* kServicePasswordFile = "ServicePassword.cfg";

// Why a new service password is not acceptable; None when it is.
enum class NewPasswordFault { None, TooShort, TooLong, OtherCharacters };

// A new service password is six lower-case letters a..z, like the documented one. A text
// with any other character is OtherCharacters whatever its length; else its length decides.
NewPasswordFault CheckNewServicePassword(const char* password);

// True when `entered` is the service password: exact, case-sensitive. An empty text never is.
bool ServicePasswordMatches(const char* entered);

// Replaces the service password with `password` under a fresh salt. Returns false, changing
// nothing, when CheckNewServicePassword refuses the text or the file cannot be written.
bool SetServicePassword(const char* password);

}  // namespace velmora

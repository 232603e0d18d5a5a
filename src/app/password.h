// The service password that guards the offset calibration page.
//
// It is kept as a salted SHA-256 hash in "ServicePassword.cfg" in the program's directory,
// never in the clear. Without that file (or with one that cannot be read) the sensor's
// documented service password applies.
#pragma once

namespace velmora {

inline constexpr int kServicePasswordMax = 20;  // characters the password entry takes
inline constexpr const char* kServicePasswordFile = "ServicePassword.cfg";

// True when `entered` is the service password: exact, case-sensitive. An empty text never is.
bool ServicePasswordMatches(const char* entered);

// Replaces the service password with `password` (1..20 characters) under a fresh salt.
// Returns false, changing nothing, when the text is not acceptable or the file cannot be
// written.
bool SetServicePassword(const char* password);

}  // namespace velmora

// "ServicePassword.cfg", the stored service password: one line
//
//   "pbkdf2-sha256:" iterations ":" salt ":" key
//
// with the salt (16 bytes) and the key (32 bytes, PBKDF2-HMAC-SHA256 of the password) in hex.
// Pure code: the reading of the file's bytes and the writing of its line, nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

inline constexpr int kPasswordSaltBytes = 16;
inline constexpr int kPasswordKeyBytes = 32;
inline constexpr int32_t kPasswordIterationsMin = 1000;      // fewer would make guessing cheap
inline constexpr int32_t kPasswordIterationsMax = 10000000;  // more would freeze the check
inline constexpr size_t kPasswordLineMax = 511;  // bytes of the first line that are looked at
// The longest line FormatPasswordSetting writes, its line end included.
inline constexpr size_t kPasswordLineBytes =
    13 + 1 + 8 + 1 + 2 * kPasswordSaltBytes + 1 + 2 * kPasswordKeyBytes + 1;

struct PasswordSetting {
    int32_t iterations;
    uint8_t salt[kPasswordSaltBytes];
    uint8_t key[kPasswordKeyBytes];
};

// Reads a setting from the file's bytes: its first line (at most kPasswordLineMax bytes),
// blanks around it ignored, the iterations in decimal within their limits, salt and key as
// exactly their number of hex digits. Returns false, leaving `out` as it was, for anything
// else: such a file is no setting.
bool ParsePasswordSetting(const char* data, size_t size, PasswordSetting* out);

// The file's line for `s`, "\n" included, into `out` of `size` bytes (kPasswordLineBytes
// are enough) with a terminating zero. Returns the line's length, 0 when it does not fit or
// the iterations are outside their limits.
size_t FormatPasswordSetting(const PasswordSetting& s, char* out, size_t size);

}  // namespace velmora

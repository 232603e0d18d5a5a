/*
 * Turns the one-line text of a password setting into its struct and back, working on the caller's
 * buffers without opening files or deriving keys. Reading cuts out and trims the first line,
 * splits it at the colons and passes the fields to strict helpers; one bad field rejects the whole
 * line. Writing applies the same iteration limits, so a line it produces reads back as the same
 * setting.
 */
#include "service/password_file.h"

#include <cstdio>
#include <cstring>

namespace velmora {

namespace {

constexpr char kScheme[] = "pbkdf2-sha256";

// A fixed set, independent of the locale; '\r' is in it so that a line ending in CR LF is read
// like any other.
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Exactly 2 * n hex digits into n bytes.
bool hexBytes(const char* text, size_t len, uint8_t* out, size_t n) {
    // Checked first, because the loop then reads text[2 * i + 1] without looking at the length
    // again.
    if (len != 2 * n) return false;
    for (size_t i = 0; i < n; ++i) {
        const int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // The first digit is the high half: "a7" gives 10 << 4 | 7 = 167.
        out[i] = uint8_t(hi << 4 | lo);
    }
    return true;
}

// Decimal digits only, within the iteration limits (at most 8 digits: no overflow).
bool iterations(const char* text, size_t len, int32_t* out) {
    // Leading zeros count as digits: "00001000" passes as 1000, while the same number with nine
    // digits is refused.
    if (len == 0 || len > 8) return false;
    int32_t v = 0;
    for (size_t i = 0; i < len; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    if (v < kPasswordIterationsMin || v > kPasswordIterationsMax) return false;
    *out = v;
    return true;
}

}  // namespace

bool ParsePasswordSetting(const char* data, size_t size, PasswordSetting* out) {
    size_t end = size < kPasswordLineMax ? size : kPasswordLineMax;
    if (const void* nl = std::memchr(data, '\n', end))
        end = size_t(static_cast<const char*>(nl) - data);
    size_t begin = 0;
    while (begin < end && blank(data[begin])) ++begin;
    while (end > begin && blank(data[end - 1])) --end;

    // Four fields between colons.
    const char* field[4];
    size_t len[4];
    int n = 0;
    size_t start = begin;
    // Runs one step past the last character, so the end of the line closes the last field as a
    // colon would; i < end is tested first, so data[end] is not read. An empty line gives one
    // empty field and fails the count below.
    for (size_t i = begin; i <= end; ++i) {
        if (i < end && data[i] != ':') continue;
        // A fifth field is refused here, before it could be stored behind the end of the arrays.
        if (n == 4) return false;
        field[n] = data + start;
        len[n++] = i - start;
        start = i + 1;
    }
    if (n != 4 || len[0] != sizeof kScheme - 1 || std::memcmp(field[0], kScheme, len[0]) != 0)
        return false;
    // Filled apart from `out`, so a bad key after a good salt leaves no half-changed setting with
    // the caller.
    PasswordSetting s;
    if (!iterations(field[1], len[1], &s.iterations) ||
        !hexBytes(field[2], len[2], s.salt, kPasswordSaltBytes) ||
        !hexBytes(field[3], len[3], s.key, kPasswordKeyBytes))
        return false;
    *out = s;
    return true;
}

size_t FormatPasswordSetting(const PasswordSetting& s, char* out, size_t size) {
    // The upper limit also keeps the number to 8 digits, so the longest line is 13 + 1 + 8 + 1 +
    // 32 + 1 + 64 + 1 = 121 bytes and fits `line` with its zero.
    if (s.iterations < kPasswordIterationsMin || s.iterations > kPasswordIterationsMax) return 0;
    char line[kPasswordLineBytes + 1];
    int n = std::snprintf(line, sizeof line, "%s:%d:", kScheme, int(s.iterations));
    static const char kHex[] = "0123456789abcdef";
    auto hex = [&](const uint8_t* b, int count) {
        for (int i = 0; i < count; ++i) {
            line[n++] = kHex[b[i] >> 4];
            line[n++] = kHex[b[i] & 15];
        }
    };
    hex(s.salt, kPasswordSaltBytes);
    line[n++] = ':';
    hex(s.key, kPasswordKeyBytes);
    line[n++] = '\n';
    // The extra byte is for the terminating zero; when there is no room, `out` is left untouched.
    if (size_t(n) + 1 > size) return 0;
    std::memcpy(out, line, size_t(n));
    out[n] = '\0';
    return size_t(n);
}

}  // namespace velmora

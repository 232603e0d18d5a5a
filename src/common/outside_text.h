// Bytes from outside (the sensor's answers, files copied between machines) shown as text:
// one rule for every place that does it. Pure code.
#pragma once

#include <cstddef>

namespace velmora {

// Bytes 0x80 and above: kept where the text may be UTF-8 that people typed, replaced where
// only ASCII can be meant.
enum class HighBytes { Keep, Replace };

// The byte as a character that is safe to show: control bytes (below 0x20) and DEL become
// `standIn`, and so do bytes from 0x80 on with HighBytes::Replace.
inline char ShowableChar(unsigned char ch, char standIn, HighBytes high) {
    if (ch < 0x20 || ch == 0x7F) return standIn;
    if (ch >= 0x80 && high == HighBytes::Replace) return standIn;
    return char(ch);
}

// Copies the text of `in` (n bytes; it ends at the first zero byte) into `out`, each byte
// through ShowableChar, at most `max` characters, and terminates it: `out` holds max + 1.
// Returns the number of characters copied.
int CopyShowableText(const char* in, size_t n, char* out, int max, char standIn, HighBytes high);

// Bytes of UTF-8 a character can take; a text of `max` characters needs max * this + 1.
inline constexpr int kUtf8CharBytes = 4;

// Copies the UTF-8 text of `in` (n bytes; it ends at the first zero byte) into `out`, at most
// `max` characters and never part of one, and terminates it: `out` holds
// max * kUtf8CharBytes + 1 bytes. Control characters (C0, DEL, C1) and each byte of malformed
// UTF-8 become `standIn`, an ASCII character, so `out` is always well-formed. Returns the
// number of bytes written before the terminator.
int CopyShowableUtf8(const char* in, size_t n, char* out, int max, char standIn);

}  // namespace velmora

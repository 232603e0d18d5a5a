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

}  // namespace velmora

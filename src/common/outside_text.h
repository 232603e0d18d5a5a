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

// How the bytes of a text file stand for characters: UTF-8, or Windows code page 1252, the
// single-byte code page in which programs on Western European Windows wrote their files.
enum class TextCoding { Utf8, Windows1252 };

// Bytes of UTF-8 a character can take; a text of `max` characters needs max * this + 1.
inline constexpr int kUtf8CharBytes = 4;

// True when the text of `in` (n bytes; it ends at the first zero byte) is well-formed UTF-8:
// no stray continuation byte, no character cut short, no overlong form, no surrogate and
// nothing above U+10FFFF.
bool IsUtf8Text(const char* in, size_t n);

// Copies the text of `in` (n bytes in `coding`; it ends at the first zero byte) into `out`
// as UTF-8, at most `max` characters and never part of one, and terminates it: `out` holds
// max * kUtf8CharBytes + 1 bytes. Control characters (C0, DEL, C1) and bytes that stand for
// no character (malformed UTF-8, the five unassigned bytes of code page 1252) become
// `standIn`, an ASCII character. Returns the number of bytes written before the terminator.
int CopyShowableUtf8(const char* in, size_t n, char* out, int max, char standIn, TextCoding coding);

}  // namespace velmora

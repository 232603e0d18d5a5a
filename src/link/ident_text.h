// The sensor's identification as text: the answer to the identification request is 36
// bytes that the sensor fills as it likes. Pure code.
#pragma once

namespace velmora {

inline constexpr int kIdentBytes = 36;

// Writes the text of `bytes` (at most n, at most kIdentBytes) into `out`: it ends at the
// first zero byte; control characters, DEL and bytes above 0x7E are shown as '?', so a
// garbled answer can neither break the display nor the status line. `out` must hold
// kIdentBytes + 1 characters; it is always terminated.
void FormatIdentification(const unsigned char* bytes, int n, char* out);

// Whether an answer to the identification request holds any text: a sensor always names
// itself, so an answer whose text ends before it starts (a zero first byte, as in 36 zero
// bytes) identifies nothing.
inline bool IdentificationHasText(const unsigned char* bytes) { return bytes[0] != 0; }

}  // namespace velmora

#include "link/ident_text.h"

namespace velmora {

void FormatIdentification(const unsigned char* bytes, int n, char* out) {
    if (n > kIdentBytes) n = kIdentBytes;
    int i = 0;
    for (; i < n && bytes[i] != 0; ++i) out[i] = (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? char(bytes[i]) : '?';
    out[i] = '\0';
}

}  // namespace velmora

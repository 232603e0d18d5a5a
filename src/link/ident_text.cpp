#include "link/ident_text.h"

#include "common/outside_text.h"

namespace velmora {

void FormatIdentification(const unsigned char* bytes, int n, char* out) {
    if (n < 0) n = 0;
    // The sensor speaks ASCII: anything else is damage, not text.
    CopyShowableText(reinterpret_cast<const char*>(bytes), size_t(n), out, kIdentBytes, '?',
                     HighBytes::Replace);
}

}  // namespace velmora

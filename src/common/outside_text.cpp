#include "common/outside_text.h"

namespace velmora {

int CopyShowableText(const char* in, size_t n, char* out, int max, char standIn, HighBytes high) {
    int k = 0;
    for (size_t i = 0; i < n && k < max && in[i] != 0; ++i)
        out[k++] = ShowableChar(static_cast<unsigned char>(in[i]), standIn, high);
    out[k] = '\0';
    return k;
}

}  // namespace velmora

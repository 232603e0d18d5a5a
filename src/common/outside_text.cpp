#include "common/outside_text.h"

#include <cstdint>

namespace velmora {

int CopyShowableText(const char* in, size_t n, char* out, int max, char standIn, HighBytes high) {
    int k = 0;
    for (size_t i = 0; i < n && k < max && in[i] != 0; ++i)
        out[k++] = ShowableChar(static_cast<unsigned char>(in[i]), standIn, high);
    out[k] = '\0';
    return k;
}

namespace {

// The length of the well-formed UTF-8 character at s[0..n) (1 to 4) with its code point in
// `cp`, or 0 when the bytes there are no character.
int decodeUtf8(const unsigned char* s, size_t n, uint32_t* cp) {
    const unsigned char b = s[0];
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    // The lead byte gives the length and the range of the second byte, which keeps out the
    // overlong forms, the surrogates and what lies above U+10FFFF.
    int len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (n < size_t(len) || s[1] < lo || s[1] > hi) return 0;
    uint32_t v = b & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        if (i > 1 && (s[i] & 0xC0) != 0x80) return 0;
        v = (v << 6) | (s[i] & 0x3F);
    }
    *cp = v;
    return len;
}

// Code page 1252's characters for the bytes 0x80 to 0x9F; 0 where it assigns none. The
// bytes from 0xA0 on are the code points of the same number.
constexpr uint16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

bool isControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

int encodeUtf8(uint32_t cp, char* out) {
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

}  // namespace

bool IsUtf8Text(const char* in, size_t n) {
    const auto* s = reinterpret_cast<const unsigned char*>(in);
    uint32_t cp = 0;
    for (size_t i = 0; i < n && s[i] != 0;) {
        const int len = decodeUtf8(s + i, n - i, &cp);
        if (len == 0) return false;
        i += size_t(len);
    }
    return true;
}

int CopyShowableUtf8(const char* in, size_t n, char* out, int max, char standIn,
                     TextCoding coding) {
    const auto* s = reinterpret_cast<const unsigned char*>(in);
    int k = 0;
    size_t i = 0;
    for (int chars = 0; chars < max && i < n && s[i] != 0; ++chars) {
        uint32_t cp = 0;  // stays 0 where the bytes stand for no character
        if (coding == TextCoding::Windows1252) {
            cp = s[i] >= 0x80 && s[i] < 0xA0 ? kWindows1252High[s[i] - 0x80] : s[i];
            ++i;
        } else {
            const int len = decodeUtf8(s + i, n - i, &cp);
            i += size_t(len ? len : 1);  // a malformed byte stands for one character
        }
        if (cp == 0 || isControl(cp)) cp = static_cast<unsigned char>(standIn);
        k += encodeUtf8(cp, out + k);
    }
    out[k] = '\0';
    return k;
}

}  // namespace velmora

#include "teach/table_attributes_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/outside_text.h"
#include "common/regular_file.h"

namespace velmora {

namespace {

// Next line of [p, end): sets [line, lineEnd) without its line end; returns the start of the
// following line, or nullptr when there is none.
const char* nextLine(const char* p, const char* end, const char** line, const char** lineEnd) {
    if (p >= end) return nullptr;
    const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
    const char* e = nl ? nl : end;
    *line = p;
    *lineEnd = (e > p && e[-1] == '\r') ? e - 1 : e;
    return nl ? nl + 1 : end;
}

bool parseNumber(const char* b, const char* e, int32_t* out) {
    while (b < e && (*b == ' ' || *b == '\t')) ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
    if (b == e || e - b > 12) return false;
    char buf[16];
    memcpy(buf, b, size_t(e - b));
    buf[e - b] = 0;
    char* stop = nullptr;
    errno = 0;
    long long v = strtoll(buf, &stop, 10);
    if (errno || *stop || v < INT32_MIN || v > INT32_MAX) return false;
    *out = int32_t(v);
    return true;
}

}  // namespace

bool ParseTableAttributes(const char* data, size_t size, TableAttributes* out, int* badLine) {
    TableAttributes t{};
    const char* p = data;
    const char* end = data + size;
    const char *b = nullptr, *e = nullptr;
    for (int i = 0; i < kAttrColorCount; ++i) {
        p = p ? nextLine(p, end, &b, &e) : nullptr;
        if (!p || !parseNumber(b, e, &t.colors[i])) {
            if (badLine) *badLine = i + 1;
            return false;
        }
    }
    // The texts are UTF-8 as this program writes them, unless any one is not: then the file
    // comes from the earlier program on Windows, which wrote its code page throughout.
    struct {
        const char* b;
        const char* e;
    } rows[kAttrRowCount];
    int rowCount = 0;
    TextCoding coding = TextCoding::Utf8;
    while (rowCount < kAttrRowCount && p && (p = nextLine(p, end, &b, &e))) {
        rows[rowCount++] = {b, e};
        if (!IsUtf8Text(b, size_t(e - b))) coding = TextCoding::Windows1252;
    }
    // Missing lines stay empty. A row text is the operator's: a tab or other control
    // character shows as a blank.
    for (int r = 0; r < rowCount; ++r)
        CopyShowableUtf8(rows[r].b, size_t(rows[r].e - rows[r].b), t.texts[r], kAttrTextMax, ' ',
                         coding);
    *out = t;
    return true;
}

bool ReadTableAttributesFile(const char* path, TableAttributes* out, int* badLine, std::string* why,
                             bool* missing) {
    if (badLine) *badLine = 0;
    const FileRead file = ReadRegularFile(path, kAttrFileMaxBytes);
    if (missing) *missing = file.missing;
    if (!file.ok) {
        if (why) *why = file.why;
        return false;
    }
    return ParseTableAttributes(file.bytes.data(), file.bytes.size(), out, badLine);
}

std::string FormatTableAttributes(const int32_t colors[kAttrColorCount],
                                  const char* const texts[kAttrRowCount]) {
    std::string s;
    s.reserve(kAttrColorCount * 12 + kAttrRowCount * 32);
    char line[32];
    for (int i = 0; i < kAttrColorCount; ++i) {
        snprintf(line, sizeof line, "%10d\r\n", int(colors[i]));
        s += line;
    }
    for (int r = 0; r < kAttrRowCount; ++r) {
        for (const char* c = texts[r] ? texts[r] : ""; *c; ++c)
            s += (*c == '\r' || *c == '\n') ? ' ' : *c;
        s += "\r\n";
    }
    return s;
}

}  // namespace velmora

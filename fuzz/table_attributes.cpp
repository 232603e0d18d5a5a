// Table-attributes files and "StartupFile.cfg" as any file may hold them: from memory and
// through the file reader (a file in a private folder, made once per process).
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "teach/table_attributes_file.h"

using namespace velmora;

namespace {

constexpr uint8_t kCanary = 0xD9;

// TableAttributes between guard bytes: ASan sees nothing inside one object.
struct Guarded {
    uint8_t before[32];
    TableAttributes t;
    uint8_t after[32];
};

void fillGuarded(Guarded& g) { std::memset(&g, kCanary, sizeof g); }

void checkGuards(const Guarded& g) {
    for (uint8_t b : g.before) FUZZ_CHECK(b == kCanary);
    for (uint8_t b : g.after) FUZZ_CHECK(b == kCanary);
}

bool untouched(const TableAttributes& t) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&t);
    for (size_t i = 0; i < sizeof t; ++i)
        if (p[i] != kCanary) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<char[]> bytes(new char[size]);  // exactly the file's size
    if (size) std::memcpy(bytes.get(), data, size);

    Guarded g;
    fillGuarded(g);
    int badLine = -1;
    const bool ok = ParseTableAttributes(bytes.get(), size, &g.t, &badLine);
    checkGuards(g);
    if (!ok) {
        FUZZ_CHECK(untouched(g.t));  // a rejected file changes nothing
        FUZZ_CHECK(badLine >= 1 && badLine <= kAttrColorCount);
    } else {
        FUZZ_CHECK(badLine == -1);
        // Texts, whichever coding the file had: terminated, well-formed UTF-8 of at most 99
        // characters, none of them a control character (C0, DEL, C1).
        for (const char* text : g.t.texts) {
            const size_t n = strnlen(text, kAttrTextBytes + 1);
            FUZZ_CHECK(n <= size_t(kAttrTextBytes));
            FUZZ_CHECK(IsUtf8Text(text, n));
            size_t chars = 0;
            for (size_t i = 0; i < n; ++i) {
                const auto c = static_cast<unsigned char>(text[i]);
                const auto next = i + 1 < n ? static_cast<unsigned char>(text[i + 1]) : 0;
                FUZZ_CHECK(c >= 0x20 && c != 0x7F && !(c == 0xC2 && next < 0xA0));
                if ((c & 0xC0) != 0x80) ++chars;  // a character starts here
            }
            FUZZ_CHECK(chars <= size_t(kAttrTextMax));
        }
        // Written out and read back: the same colours and texts.
        const char* texts[kAttrRowCount];
        for (int r = 0; r < kAttrRowCount; ++r) texts[r] = g.t.texts[r];
        const std::string out = FormatTableAttributes(g.t.colors, texts);
        Guarded back;
        fillGuarded(back);
        FUZZ_CHECK(ParseTableAttributes(out.data(), out.size(), &back.t));
        FUZZ_CHECK(std::memcmp(back.t.colors, g.t.colors, sizeof g.t.colors) == 0);
        for (int r = 0; r < kAttrRowCount; ++r)
            FUZZ_CHECK(std::strcmp(back.t.texts[r], g.t.texts[r]) == 0);
    }

    // The file reader (the start-up file, LOAD) decides as the parser does. A file costs a
    // hundred times the parsing, so this is checked for the inputs whose size is a multiple
    // of 8 (the same inputs every time).
    if (size % 8 != 0) return 0;
    const std::string& path = fuzz::privateFile("StartupFile.cfg");
    FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, f) == size);
    FUZZ_CHECK(std::fclose(f) == 0);
    Guarded fromFile;
    fillGuarded(fromFile);
    int fileBadLine = -1;
    FUZZ_CHECK(ReadTableAttributesFile(path.c_str(), &fromFile.t, &fileBadLine) == ok);
    checkGuards(fromFile);
    if (ok) {
        FUZZ_CHECK(std::memcmp(fromFile.t.colors, g.t.colors, sizeof g.t.colors) == 0);
        for (int r = 0; r < kAttrRowCount; ++r)
            FUZZ_CHECK(std::strcmp(fromFile.t.texts[r], g.t.texts[r]) == 0);
    } else {
        FUZZ_CHECK(untouched(fromFile.t) && fileBadLine == badLine);
    }
    return 0;
}

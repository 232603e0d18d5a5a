// "ComSettings.cfg" as any file may hold it, read through a FILE* on the input's bytes.
#include <memory>

#include "fuzz_input.h"
#include "link/settings_file.h"

using namespace velmora;

namespace {

constexpr uint8_t kCanary = 0xC3;

// ComSettings between guard bytes: ASan sees nothing inside one object.
struct Guarded {
    uint8_t before[32];
    ComSettings s;
    uint8_t after[32];
};

FILE* openBytes(const std::vector<uint8_t>& bytes, std::unique_ptr<char[]>& keep) {
    keep.reset(new char[bytes.size() + 1]);
    if (!bytes.empty()) std::memcpy(keep.get(), bytes.data(), bytes.size());
    return fmemopen(keep.get(), bytes.size(), "r");
}

bool textLineOk(const char* text, size_t max) {
    const size_t n = strnlen(text, max + 1);
    return n <= max && !std::memchr(text, '\n', n) && !std::memchr(text, '\r', n);
}

void readGuarded(const std::vector<uint8_t>& bytes, Guarded& g) {
    std::memset(static_cast<void*>(&g), kCanary, sizeof g);  // canaries, then the reader fills s
    std::unique_ptr<char[]> keep;
    FILE* f = openBytes(bytes, keep);
    FUZZ_CHECK(f != nullptr);
    ReadComSettings(f, &g.s);
    std::fclose(f);
    for (uint8_t b : g.before) FUZZ_CHECK(b == kCanary);
    for (uint8_t b : g.after) FUZZ_CHECK(b == kCanary);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    Guarded g;
    readGuarded(bytes, g);
    const ComSettings& s = g.s;
    FUZZ_CHECK(s.protocol <= 1);
    FUZZ_CHECK(s.port >= 1 && s.port <= 256);
    FUZZ_CHECK(s.baud <= 4);
    FUZZ_CHECK(textLineOk(s.server, kServerNameMax));
    FUZZ_CHECK(textLineOk(s.portText, kPortTextMax));

    // What was read is written back as it is and reads back the same.
    char* out = nullptr;
    size_t outSize = 0;
    FILE* w = open_memstream(&out, &outSize);
    FUZZ_CHECK(w != nullptr);
    FUZZ_CHECK(WriteComSettings(w, s));
    std::fclose(w);
    Guarded again;
    readGuarded(std::vector<uint8_t>(out, out + outSize), again);
    std::free(out);
    FUZZ_CHECK(again.s.protocol == s.protocol && again.s.port == s.port && again.s.baud == s.baud);
    FUZZ_CHECK(std::strcmp(again.s.server, s.server) == 0);
    FUZZ_CHECK(std::strcmp(again.s.portText, s.portText) == 0);

    // One line into a buffer of exactly its limit plus the terminator.
    if (size > 0) {
        const int max = data[0] % 40;
        std::unique_ptr<char[]> line(new char[size_t(max) + 1]);
        std::unique_ptr<char[]> keep;
        FILE* f = openBytes(std::vector<uint8_t>(data + 1, data + size), keep);
        FUZZ_CHECK(f != nullptr);
        if (ReadSettingsLine(f, line.get(), max))
            FUZZ_CHECK(strnlen(line.get(), size_t(max) + 1) <= size_t(max));
        std::fclose(f);
    }
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back('\0');
    // Any text: no overflow (UBSan), no read past its end (ASan), and the sign it shows.
    const char* p = text.data();
    while (*p == ' ' || *p == '\t') ++p;
    const int32_t v = DecimalValue(text.data());
    FUZZ_CHECK(*p == '-' ? v <= 0 : v >= 0);
    return 0;
}

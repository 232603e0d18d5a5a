// "IPComboBox.cfg" as any file may hold it, and the list kept from it.
// Input: a byte for how many names are wanted (0..100), then the file's content.
#include "link/recent_servers.h"

#include <memory>

#include "fuzz_input.h"

using namespace velmora;

namespace {

using Name = char[kServerRecord + 1];
constexpr char kCanary = char(0xB5);

bool nameOk(const char* name) {
    const size_t n = strnlen(name, kServerRecord + 1);
    if (n == 0 || n > size_t(kServerRecord)) return false;
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(name[i]) < 0x20) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int max = in.byte() % (kServerListRead + 1);
    const std::vector<uint8_t> content = in.rest();
    // The file's bytes in a buffer of exactly their size.
    std::unique_ptr<char[]> file(new char[content.size()]);
    if (!content.empty()) std::memcpy(file.get(), content.data(), content.size());

    // One guard name behind the `max` the reader may fill.
    std::unique_ptr<Name[]> names(new Name[size_t(max) + 1]);
    std::memset(names.get(), kCanary, sizeof(Name) * (size_t(max) + 1));
    const int count = ParseRecentServers(file.get(), content.size(), names.get(), max);
    FUZZ_CHECK(count >= 0 && count <= max);
    FUZZ_CHECK(size_t(count) <= content.size() / (kServerRecord + 1));
    for (int i = 0; i < count; ++i) FUZZ_CHECK(nameOk(names[i]));
    for (int i = count; i <= max; ++i)
        for (size_t k = 0; k < sizeof(Name); ++k)
            FUZZ_CHECK(names[i][k] == kCanary || (i < max && k <= size_t(kServerRecord)));

    // The list written out reads back the same.
    std::vector<char> out(size_t(count) * (kServerRecord + 1) + 1);
    const size_t n = FormatRecentServers(names.get(), count, out.data());
    FUZZ_CHECK(n == size_t(count) * (kServerRecord + 1));
    std::unique_ptr<Name[]> back(new Name[size_t(count) + 1]);
    FUZZ_CHECK(ParseRecentServers(out.data(), n, back.get(), count + 1) == count);
    for (int i = 0; i < count; ++i) FUZZ_CHECK(std::strcmp(back[i], names[i]) == 0);

    // A name taken from the file goes to the top of the list, no duplicate, never more
    // than the list keeps.
    if (count > 0 && max > 0) {
        const char* pick = names[count - 1];
        const int keep = max < kServerListMax ? max : kServerListMax;
        const int have = count < keep ? count : keep;
        std::unique_ptr<Name[]> list(new Name[size_t(keep)]);  // exactly the list's room
        std::memcpy(list.get(), names.get(), sizeof(Name) * size_t(have));
        const int c = PushRecentServer(list.get(), have, keep, pick);
        FUZZ_CHECK(c >= 1 && c <= keep);
        FUZZ_CHECK(std::strcmp(list[0], pick) == 0);
        for (int i = 1; i < c; ++i) FUZZ_CHECK(std::strcmp(list[i], pick) != 0);
    }
    return 0;
}

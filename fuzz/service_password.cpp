// "ServicePassword.cfg" as any file may hold it: the stored service password's line.
#include <algorithm>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "service/password_file.h"

using namespace velmora;

namespace {

constexpr uint8_t kCanary = 0x5C;

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The line the reader looks at: up to the first line end, at most kPasswordLineMax bytes,
// without the blanks around it.
std::string lineOf(const uint8_t* data, size_t size) {
    std::string s(reinterpret_cast<const char*>(data), std::min(size, kPasswordLineMax));
    s = s.substr(0, s.find('\n'));
    const char* blanks = " \t\n\v\f\r";
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The file's bytes in a buffer of exactly their size.
    std::unique_ptr<char[]> file(new char[size]);
    if (size) std::memcpy(file.get(), data, size);

    PasswordSetting s;
    std::memset(&s, kCanary, sizeof s);
    const bool accepted = ParsePasswordSetting(file.get(), size, &s);
    if (!accepted) {
        const auto* b = reinterpret_cast<const uint8_t*>(&s);
        for (size_t i = 0; i < sizeof s; ++i) FUZZ_CHECK(b[i] == kCanary);
        return 0;
    }

    // Accepted: the line holds the scheme, the iterations in their limits and exactly the
    // hex digits of salt and key, which are what was read.
    FUZZ_CHECK(s.iterations >= kPasswordIterationsMin && s.iterations <= kPasswordIterationsMax);
    const std::string line = lineOf(data, size);
    const std::string scheme = "pbkdf2-sha256:";
    FUZZ_CHECK(line.rfind(scheme, 0) == 0);
    const size_t c2 = line.find(':', scheme.size());
    FUZZ_CHECK(c2 != std::string::npos);
    FUZZ_CHECK(std::stol(line.substr(scheme.size(), c2 - scheme.size())) == s.iterations);
    const std::string salt = line.substr(c2 + 1, 2 * kPasswordSaltBytes);
    const std::string key = line.substr(c2 + 2 + 2 * kPasswordSaltBytes);
    FUZZ_CHECK(line[c2 + 1 + 2 * kPasswordSaltBytes] == ':');
    FUZZ_CHECK(key.size() == size_t(2 * kPasswordKeyBytes));
    for (char c : salt + key) FUZZ_CHECK(isHex(c));
    for (int i = 0; i < kPasswordSaltBytes; ++i)
        FUZZ_CHECK(std::stoi(salt.substr(2 * size_t(i), 2), nullptr, 16) == s.salt[i]);
    for (int i = 0; i < kPasswordKeyBytes; ++i)
        FUZZ_CHECK(std::stoi(key.substr(2 * size_t(i), 2), nullptr, 16) == s.key[i]);

    // Written back, it reads the same; into a buffer one byte too small, nothing is written.
    char out[kPasswordLineBytes + 1];
    const size_t n = FormatPasswordSetting(s, out, sizeof out);
    FUZZ_CHECK(n > 0 && n <= kPasswordLineBytes && out[n - 1] == '\n' && out[n] == '\0');
    PasswordSetting back;
    FUZZ_CHECK(ParsePasswordSetting(out, n, &back));
    FUZZ_CHECK(std::memcmp(&back, &s, sizeof s) == 0);
    std::unique_ptr<char[]> tight(new char[n]);
    FUZZ_CHECK(FormatPasswordSetting(s, tight.get(), n) == 0);
    return 0;
}

// ---- the banner's contact file -----------------------------------------------------------
#include "app/contact_file.h"

namespace velmora {

namespace {

std::string cleanLine(const std::string& raw) {
    std::string s;
    int chars = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c < 0x20 || c == 0x7F) continue;  // a tab or stray control byte shows as nothing
        if (s.empty() && c == ' ') continue;
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so the cut comes at
        // the first byte of character 61 and never inside a character.
        const bool starts = (c & 0xC0) != 0x80;
        if (starts && ++chars > kContactLineMax) break;
        s += char(c);
    }
    // For an empty s, npos + 1 wraps to 0 and nothing is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

ContactLines ParseContactFile(const std::string& bytes) {
    ContactLines c;
    size_t pos = 0;
    for (std::string& line : c.line) {
        if (pos >= bytes.size()) break;
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        line = cleanLine(bytes.substr(pos, end - pos));
        // Without a final line break this is size + 1, which ends the loop; the remaining lines
        // stay empty.
        pos = end + 1;
    }
    return c;
}

}  // namespace velmora

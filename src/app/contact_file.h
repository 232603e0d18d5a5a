// "Contact.cfg": the maker's contact that the banner shows, installed by the integrator. Up
// to three lines of UTF-8 text, in this order: the maker's name, the telephone number, the
// web address. A line may be empty; lines after the third are not read. Pure code.
#pragma once

#include <array>
#include <string>

namespace velmora {

inline constexpr const char* kContactFile = "Contact.cfg";
inline constexpr int kContactFileMaxBytes = 4096;
inline constexpr int kContactLineMax = 60;  // characters the banner has room for

struct ContactLines {
    std::array<std::string, 3> line;  // maker, telephone, web address
};

// The three lines of a contact file's bytes: a CR before the line break and blanks at
// either end dropped, control characters left out, each cut to kContactLineMax characters
// (whole UTF-8 characters).
ContactLines ParseContactFile(const std::string& bytes);

}  // namespace velmora

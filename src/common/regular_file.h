// The files the programs read (settings, parameter and record files): opened without
// blocking and read only when they are regular files of a size their format can have.
// A FIFO, a device or a folder is refused with a reason, never waited on or read without
// end. Pure code (POSIX), for the window and velmora-cli alike.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

struct FileRead {
    bool ok = false;       // bytes hold the whole file
    bool missing = false;  // nothing at the path: the caller's first-start case
    std::string bytes;
    std::string why;  // when not ok, as a sentence fragment: "Is a directory", ...
};

// Reads the whole of a regular file of at most maxBytes bytes.
FileRead ReadRegularFile(const char* path, int64_t maxBytes);

// Opens a regular file for reading (reads then block as usual); -1 otherwise, with `why`
// set as above and `missing` when nothing is at the path.
int OpenRegularFile(const char* path, std::string& why, bool* missing = nullptr);

// `why` as the operator reads it after "cannot be read: ": "it is a folder", "it is no
// regular file", "it is larger than N bytes", else the system's own words.
std::string UnreadableReason(const std::string& why);

}  // namespace velmora

// Replacing a settings file whole or not at all: the new contents go to a temporary file
// beside it, which is flushed to the disk and then renamed over the old one. A failure at
// any point leaves the old file as it was and no temporary file behind. Pure POSIX.
#pragma once

#include <cstdio>

namespace velmora {

struct AtomicFile {
    FILE* out = nullptr;  // where to write the new contents; nullptr when it could not open
    char tmp[300] = {};   // the temporary file's path
    int error = 0;        // errno of the first failure, 0 while none
};

// Opens a temporary file beside `path`.
AtomicFile BeginAtomicWrite(const char* path);
// Flushes, syncs and closes the temporary file and renames it to `path`. False (with
// f.error set) when anything failed; the temporary file is then removed.
bool CommitAtomicWrite(AtomicFile& f, const char* path);

}  // namespace velmora

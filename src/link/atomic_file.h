// Replacing a settings file whole or not at all: the new contents go to a temporary file
// beside it, which is flushed to the disk and then renamed over the old one. A failure at
// any point leaves the old file as it was and no temporary file behind. Pure POSIX.
//
// A file that is a symbolic link is saved as editors save it: the link stays, and the file
// at the end of its links (there or not yet) is the one replaced. The temporary file is made
// beside that file, so the rename stays on its file system.
#pragma once

#include <cstdio>

namespace velmora {

struct AtomicFile {
    FILE* out = nullptr;    // where to write the new contents; nullptr when it could not open
    char target[300] = {};  // the file replaced: the path, or where its links lead
    char tmp[300] = {};     // the temporary file's path
    int error = 0;          // errno of the first failure, 0 while none
};

// The file a save of `path` replaces into `out`: `path` itself, or the end of its chain of
// symbolic links, relative links taken from the folder of the link. Returns 0 or an errno
// (ELOOP for a chain that does not end, ENAMETOOLONG when it does not fit).
int ResolveSaveTarget(const char* path, char* out, size_t size);

// Opens a temporary file beside the file that `path` names.
AtomicFile BeginAtomicWrite(const char* path);
// Flushes, syncs and closes the temporary file and renames it over the file that `path`
// names. False (with f.error set) when anything failed; the temporary file is then removed.
bool CommitAtomicWrite(AtomicFile& f, const char* path);

}  // namespace velmora

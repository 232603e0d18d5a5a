/*
 * Keeps a list of server names, newest first, in a caller's array of fixed-size entries and stores
 * it as a file of fixed-width records. Reading is lenient and takes lines of varying length, while
 * writing pads each name to full width and replaces the file through an atomic write.
 * PushRecentServer changes the array alone, so the file must be written afterwards for the change
 * to last.
 */
#include "link/recent_servers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/outside_text.h"
#include "common/regular_file.h"
#include "link/atomic_file.h"

namespace velmora {

int ParseRecentServers(const char* data, size_t size, char names[][kServerRecord + 1], int max) {
    // The size also limits the lines read: a file shorter than one full record yields no names.
    size_t records = size / (kServerRecord + 1);
    const char* p = data;
    const char* end = data + size;
    int count = 0;
    for (size_t r = 0; r < records && p < end && count < max; ++r) {
        const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        const char* e = nl ? nl : end;
        if (e > p && e[-1] == '\r') --e;
        const int n =
            CopyShowableText(p, size_t(e - p), names[count], kServerRecord, '?', HighBytes::Keep);
        // A line without text leaves count as it is, so the next line reuses the slot.
        if (n > 0) ++count;
        p = nl ? nl + 1 : end;
    }
    return count;
}

int ReadRecentServersFile(const char* path, char names[][kServerRecord + 1], int max,
                          std::string* why) {
    if (why) why->clear();
    const FileRead file = ReadRegularFile(path, kServerFileMaxBytes);
    if (!file.ok) {
        // A missing file is simply an empty list; other failures give a reason.
        if (why && !file.missing) *why = file.why;
        return 0;
    }
    return ParseRecentServers(file.bytes.data(), file.bytes.size(), names, max);
}

int PushRecentServer(char names[][kServerRecord + 1], int count, int max, const char* name) {
    if (name == nullptr || name[0] == '\0' || max <= 0) return count;
    // Copied first because name may point into names, whose entries move below.
    char top[kServerRecord + 1];
    snprintf(top, sizeof top, "%.*s", kServerRecord, name);
    // Drop the identical entry, then shift everything down one place.
    int n = 0;
    // With max 3 and A, B, C, pushing B gives B, A, C; pushing D gives D, A, B and drops C.
    for (int i = 0; i < count; ++i) {
        if (strcmp(names[i], top) == 0) continue;
        if (n != i) memcpy(names[n], names[i], sizeof names[n]);
        ++n;
    }
    if (n >= max) n = max - 1;
    for (int i = n; i > 0; --i) memcpy(names[i], names[i - 1], sizeof names[i]);
    memcpy(names[0], top, sizeof top);
    return n + 1;
}

size_t FormatRecentServers(const char names[][kServerRecord + 1], int count, char* out) {
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const size_t len = strnlen(names[i], kServerRecord);
        memset(out + at, 0, kServerRecord);
        memcpy(out + at, names[i], len);
        at += kServerRecord;
        out[at++] = '\n';
    }
    return at;
}

bool WriteRecentServersFile(const char* path, const char names[][kServerRecord + 1], int count) {
    if (count < 0) count = 0;
    if (count > kServerListRead) count = kServerListRead;
    // The spare byte keeps the buffer non-empty when count is 0.
    std::vector<char> buf(size_t(count) * (kServerRecord + 1) + 1);
    const size_t size = FormatRecentServers(names, count, buf.data());
    AtomicFile f = BeginAtomicWrite(path);
    if (f.out && fwrite(buf.data(), 1, size, f.out) != size && !f.error)
        f.error = errno ? errno : EIO;
    const bool ok = CommitAtomicWrite(f, path);
    if (!ok) errno = f.error;
    return ok;
}

}  // namespace velmora

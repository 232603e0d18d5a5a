/*
 * Saves a file in two steps around the caller's own writing: the first finds the real target and
 * opens a temporary file next to it, the second brings the contents to disk and renames. The
 * AtomicFile carries the paths, the stream and the first error from one to the other, so each
 * successful begin needs its commit, which closes the stream.
 */
#include "link/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace velmora {

namespace {
constexpr int kMaxLinks = 40;  // as many as the system follows before it says ELOOP
}  // namespace

int ResolveSaveTarget(const char* path, char* out, size_t size) {
    if (!path || !path[0]) return ENOENT;
    std::string at = path;
    for (int hop = 0;; ++hop) {
        char link[PATH_MAX];
        // readlink writes no closing NUL, so one byte is kept free for it.
        const ssize_t n = ::readlink(at.c_str(), link, sizeof link - 1);
        if (n < 0) {
            // Not a link (EINVAL), or nothing there yet: this is the file.
            if (errno != EINVAL && errno != ENOENT) return errno;
            break;
        }
        // Forty links are followed; finding a forty-first ends the search.
        if (hop == kMaxLinks) return ELOOP;
        link[n] = '\0';
        if (link[0] == '/') {
            at = link;
        } else {
            // A link /a/b/x.cfg that holds c/y.cfg leads to /a/b/c/y.cfg.
            const size_t slash = at.find_last_of('/');
            at = (slash == std::string::npos ? std::string() : at.substr(0, slash + 1)) + link;
        }
    }
    if (at.size() >= size) return ENAMETOOLONG;
    std::memcpy(out, at.c_str(), at.size() + 1);
    return 0;
}

AtomicFile BeginAtomicWrite(const char* path) {
    AtomicFile f;
    f.error = ResolveSaveTarget(path, f.target, sizeof f.target);
    if (f.error) return f;
    const int n = std::snprintf(f.tmp, sizeof f.tmp, "%s.XXXXXX", f.target);
    if (n <= 0 || size_t(n) >= sizeof f.tmp) {
        f.error = ENAMETOOLONG;
        f.tmp[0] = '\0';
        return f;
    }
    const int fd = mkstemp(f.tmp);
    if (fd < 0) {
        f.error = errno;
        f.tmp[0] = '\0';
        return f;
    }
    // A settings file, not a secret: the usual permissions, not mkstemp's owner-only ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    f.out = fdopen(fd, "w");
    if (!f.out) {
        f.error = errno;
        ::close(fd);
        ::unlink(f.tmp);
        f.tmp[0] = '\0';
    }
    return f;
}

bool CommitAtomicWrite(AtomicFile& f, const char*) {
    if (!f.out) {
        if (!f.error) f.error = EIO;
        return false;
    }
    // The order matters: the rename comes only after flush, sync and close have all succeeded, so
    // incomplete contents never replace the old file.
    if (std::fflush(f.out) != 0 || std::ferror(f.out)) f.error = errno ? errno : EIO;
    if (!f.error && ::fsync(fileno(f.out)) != 0) f.error = errno;
    if (std::fclose(f.out) != 0 && !f.error) f.error = errno;
    // A second commit then finds no stream and returns false instead of closing it twice.
    f.out = nullptr;
    if (!f.error && std::rename(f.tmp, f.target) != 0) f.error = errno;
    if (f.error) {
        ::unlink(f.tmp);
        return false;
    }
    return true;
}

}  // namespace velmora

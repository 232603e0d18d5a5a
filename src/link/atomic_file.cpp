#include "link/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace velmora {

AtomicFile BeginAtomicWrite(const char* path) {
    AtomicFile f;
    if (!path || !path[0]) {
        f.error = ENOENT;
        return f;
    }
    const int n = std::snprintf(f.tmp, sizeof f.tmp, "%s.XXXXXX", path);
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

bool CommitAtomicWrite(AtomicFile& f, const char* path) {
    if (!f.out) {
        if (!f.error) f.error = EIO;
        return false;
    }
    if (std::fflush(f.out) != 0 || std::ferror(f.out)) f.error = errno ? errno : EIO;
    if (!f.error && ::fsync(fileno(f.out)) != 0) f.error = errno;
    if (std::fclose(f.out) != 0 && !f.error) f.error = errno;
    f.out = nullptr;
    if (!f.error && std::rename(f.tmp, path) != 0) f.error = errno;
    if (f.error) {
        ::unlink(f.tmp);
        return false;
    }
    return true;
}

}  // namespace velmora

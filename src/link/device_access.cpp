// ---- a device file's owner, group and mode, and whether we may open it --------------------
#include "link/device_access.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace comlink {

namespace {

std::string userName(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw ? std::string(pw->pw_name) : std::to_string(unsigned(uid));
}

std::string groupName(gid_t gid) {
    const group* gr = ::getgrgid(gid);
    return gr ? std::string(gr->gr_name) : std::to_string(unsigned(gid));
}

bool memberOf(gid_t gid) {
    if (::getegid() == gid) return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> ids(static_cast<size_t>(n));
    const int got = ::getgroups(n, ids.data());
    for (int i = 0; i < got; ++i)
        if (ids[static_cast<size_t>(i)] == gid) return true;
    return false;
}

// Whether another opener holds the line in exclusive mode (TIOCEXCL). An ordinary user's
// opening is refused with EBUSY then; root's goes through, and the line tells.
bool heldExclusive(const char* path) {
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY;
    int on = 0;
    const bool held = ::ioctl(fd, TIOCGEXCL, &on) == 0 && on != 0;
    ::close(fd);
    return held;
}

// The lock file of the line, where the serial port library takes it: in the first of its
// lock folders that we may write to.
void examineLock(const char* path, velmora::OpenFailureFacts* f) {
    static const char* const kLockFolders[] = {
        "/var/lock", "/etc/locks",        "/var/spool/locks", "/var/spool/uucp", "/tmp",
        "/var/tmp",  "/var/lock/lockdev", "/run/lock",        "/data/local/tmp"};
    for (const char* folder : kLockFolders) {
        if (::access(folder, W_OK) != 0) continue;
        const std::string lock = std::string(folder) + "/" + velmora::SerialLockFileName(path);
        struct stat st {};
        if (::stat(lock.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        f->lockFile = lock;
        f->lockOwner = userName(st.st_uid);
        // Its first line holds the process number.
        if (FILE* in = std::fopen(lock.c_str(), "r")) {
            if (std::fscanf(in, "%ld", &f->lockPid) != 1) f->lockPid = 0;
            std::fclose(in);
        }
        f->lockHolderRunning =
            f->lockPid > 0 && (::kill(pid_t(f->lockPid), 0) == 0 || errno == EPERM);
        return;
    }
}

}  // namespace

void ExamineDevice(const char* path, velmora::OpenFailureFacts* f) {
    struct stat st {};
    f->examined = ::stat(path, &st) == 0;
    if (!f->examined) return;
    const uid_t me = ::geteuid();
    // As this process opens it: its effective user and groups, and its capabilities.
    f->mayReadWrite = ::faccessat(AT_FDCWD, path, R_OK | W_OK, AT_EACCESS) == 0;
    f->isOwner = st.st_uid == me;
    f->inGroup = memberOf(st.st_gid);
    f->mode = unsigned(st.st_mode) & 0777u;
    f->user = userName(me);
    f->owner = userName(st.st_uid);
    f->group = groupName(st.st_gid);
    // Asked only of a line we may open: for one we may not, the opening says nothing more.
    f->inUse = S_ISCHR(st.st_mode) && f->mayReadWrite && heldExclusive(path);
    if (f->mayReadWrite && !f->inUse) examineLock(path, f);
}

}  // namespace comlink

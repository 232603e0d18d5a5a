// ---- a device file's owner, group and mode, and whether we may open it --------------------
#include "link/device_access.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
}

}  // namespace comlink

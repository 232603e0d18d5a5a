#include "support/denied_device.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace test {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

std::string userName(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw ? pw->pw_name : std::to_string(unsigned(uid));
}

std::string groupName(gid_t gid) {
    const group* gr = ::getgrgid(gid);
    return gr ? gr->gr_name : std::to_string(unsigned(gid));
}

// A group that grants the device to its members: the usual one for serial adapters, or
// any other but the one root and nobody are in.
gid_t serialGroup() {
    if (const group* gr = ::getgrnam("dialout")) return gr->gr_gid;
    if (const group* gr = ::getgrnam("uucp")) return gr->gr_gid;
    return 20;
}

}  // namespace

bool DeniedDevice::fail(const std::string& what) {
    error_ = what + ": " + std::strerror(errno);
    return false;
}

DeniedDevice::DeniedDevice(const std::string& device) : device_(device) {
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0) {
        fail("stat " + device);
        return;
    }
    mode_ = st.st_mode & 07777;
    uid_ = st.st_uid;
    gid_ = st.st_gid;
    asRoot_ = ::geteuid() == 0;
    if (!asRoot_) {
        if (::chmod(device.c_str(), 0) != 0) {
            fail("chmod " + device);
            return;
        }
        user_ = owner_ = userName(::geteuid());
        group_ = groupName(st.st_gid);
        ok_ = true;
        return;
    }
    const gid_t serial = serialGroup();
    if (::chown(device.c_str(), uid_t(-1), serial) != 0 || ::chmod(device.c_str(), 0660) != 0) {
        fail("chown/chmod " + device);
        return;
    }
    groupCount_ = ::getgroups(64, groups_);
    if (groupCount_ < 0) {
        fail("getgroups");
        return;
    }
    egid_ = ::getegid();
    dropped_ = true;  // whatever of it happens is undone
    // Groups first, while still allowed to change them; the user last.
    if (::setgroups(0, nullptr) != 0 || ::setegid(kNoGroup) != 0 || ::seteuid(kNobody) != 0) {
        fail("dropping to nobody");
        return;
    }
    user_ = userName(kNobody);
    owner_ = userName(st.st_uid);
    group_ = groupName(serial);
    ok_ = true;
}

DeniedDevice::~DeniedDevice() {
    if (dropped_) {
        // The user first: only root may give back the groups.
        (void)!::seteuid(0);
        (void)!::setegid(egid_);
        if (groupCount_ >= 0) (void)!::setgroups(size_t(groupCount_), groups_);
    }
    if (asRoot_) (void)!::chown(device_.c_str(), uid_, gid_);
    (void)!::chmod(device_.c_str(), mode_);
}

}  // namespace test

// A device of the test's own that the process may not open for as long as this object
// lives: the case of a serial adapter whose group the user is not in.
//
// Run as an ordinary user, the test takes every permission bit off the device (it owns the
// pseudo-terminals it makes). Run as root, whom permission bits do not stop, the device is
// given to group "dialout" (or another group when the system has none) with mode 0660 and
// the process drops its effective user and groups to nobody/nogroup; both are restored
// afterwards. Either way the opening fails for real, with the system's EACCES.
//
// Plain POSIX, no Qt.
#pragma once

#include <sys/types.h>

#include <string>

namespace test {

class DeniedDevice {
public:
    explicit DeniedDevice(const std::string& device);
    ~DeniedDevice();
    DeniedDevice(const DeniedDevice&) = delete;
    DeniedDevice& operator=(const DeniedDevice&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }  // why not, when !ok()
    // Root dropped to an ordinary user: the device's group grants access, the user is not
    // in it. Otherwise the device's owner, who has lost every permission.
    bool asRoot() const { return asRoot_; }
    const std::string& user() const { return user_; }    // who the process is meanwhile
    const std::string& owner() const { return owner_; }  // the device's owner and group
    const std::string& group() const { return group_; }

private:
    bool fail(const std::string& what);

    std::string device_;
    bool ok_ = false;
    bool asRoot_ = false;
    bool dropped_ = false;
    mode_t mode_ = 0;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    gid_t egid_ = 0;
    gid_t groups_[64] = {};
    int groupCount_ = -1;
    std::string error_, user_, owner_, group_;
};

}  // namespace test

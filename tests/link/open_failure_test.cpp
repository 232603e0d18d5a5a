// The line under "Cannot open port": the device, the system's reason, and the remedy that
// fits the device's owner, group and mode and the user we run as.
#include "link/open_failure.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

TEST(OpenFailure, RemedyFollowsWhoMayOpenTheDevice) {
    const struct {
        const char* name;
        bool examined, mayReadWrite, isOwner, inGroup, inUse;
        unsigned mode;
        const char* owner;
        const char* group;
        const char* reason;
        const char* text;
        const char* lockFile = "";
        bool lockHolderRunning = false;
    } cases[] = {
        {"group may, user not in it", true, false, false, false, false, 0660, "root", "dialout",
         "Permission denied",
         "/dev/ttyUSB0: Permission denied.\nMake user alice a member of group \"dialout\" "
         "(sudo usermod -aG dialout alice), then log in again."},
        // The owner's bits decide for the owner: joining the group would not help.
        {"owner without rights", true, false, true, false, false, 0060, "alice", "dialout",
         "Permission denied",
         "/dev/ttyUSB0: Permission denied.\nIts permissions (c---rw---- alice dialout) keep "
         "user alice out: ask the administrator for access."},
        // Already a member, and still out: the group itself may not.
        {"member of a group that may not", true, false, false, true, false, 0600, "root", "dialout",
         "Permission denied",
         "/dev/ttyUSB0: Permission denied.\nIts permissions (crw------- root dialout) keep "
         "user alice out: ask the administrator for access."},
        // A terminal's group may write only: joining it would not let us read.
        {"group may write only", true, false, false, false, false, 0620, "root", "tty",
         "Permission denied",
         "/dev/ttyUSB0: Permission denied.\nIts permissions (crw--w---- root tty) keep user "
         "alice out: ask the administrator for access."},
        // A stale lock file refused first, in words of its own: the device's rights decide.
        {"lock refused, device not ours", true, false, false, false, false, 0660, "root", "dialout",
         "Permission error while locking the device",
         "/dev/ttyUSB0: Permission denied.\nMake user alice a member of group \"dialout\" "
         "(sudo usermod -aG dialout alice), then log in again."},
        {"held by another opener", true, true, false, true, true, 0660, "root", "dialout",
         "Device or resource busy",
         "/dev/ttyUSB0: Device or resource busy.\nAnother program may be using it: close that "
         "program and try again."},
        // Allowed, and refused for another reason: not in use, nothing to close.
        {"no terminal", true, true, true, false, false, 0644, "alice", "alice",
         "Inappropriate ioctl for device", "/dev/ttyUSB0: Inappropriate ioctl for device."},
        {"gone", false, false, false, false, false, 0, "", "", "No such file or directory",
         "/dev/ttyUSB0: No such file or directory."},
        // A lock file: held by a running process, or left by one that ended (as another user,
        // or the library would have removed it).
        {"lock held by a running process", true, true, false, true, false, 0660, "root", "dialout",
         "Permission error while locking the device",
         "/dev/ttyUSB0: Permission error while locking the device.\nProcess 4242 holds its lock "
         "file /run/lock/LCK..ttyUSB0: another program is using it; close that program and try "
         "again.",
         "/run/lock/LCK..ttyUSB0", true},
        {"lock left behind", true, true, false, true, false, 0660, "root", "dialout",
         "Permission error while locking the device",
         "/dev/ttyUSB0: Permission error while locking the device.\nIts lock file "
         "/run/lock/LCK..ttyUSB0 (of user root) was left by process 4242, which has ended: "
         "remove it (sudo rm /run/lock/LCK..ttyUSB0) and try again.",
         "/run/lock/LCK..ttyUSB0", false},
        {"no reason given", false, false, false, false, false, 0, "", "", "",
         "/dev/ttyUSB0: cannot be opened."},
    };
    for (const auto& c : cases) {
        OpenFailureFacts f;
        f.device = "/dev/ttyUSB0";
        f.reason = c.reason;
        f.examined = c.examined;
        f.mayReadWrite = c.mayReadWrite;
        f.isOwner = c.isOwner;
        f.inGroup = c.inGroup;
        f.inUse = c.inUse;
        f.mode = c.mode;
        f.user = "alice";
        f.owner = c.owner;
        f.group = c.group;
        f.lockFile = c.lockFile;
        f.lockPid = 4242;
        f.lockHolderRunning = c.lockHolderRunning;
        f.lockOwner = "root";
        EXPECT_EQ(ExplainOpenFailure(f), c.text) << c.name;
    }
}

TEST(OpenFailure, LockFileNamesFollowTheDevicePath) {
    EXPECT_EQ(SerialLockFileName("/dev/ttyUSB0"), "LCK..ttyUSB0");
    EXPECT_EQ(SerialLockFileName("/dev/pts/4"), "LCK..pts_4");
    EXPECT_EQ(SerialLockFileName("/dev/serial/by-id/usb-X-if00"), "LCK..serial_by-id_usb-X-if00");
    EXPECT_EQ(SerialLockFileName("/tmp/link"), "LCK.._tmp_link");
}

}  // namespace

// ---- why a serial device could not be opened ---------------------------------------------
#include "link/open_failure.h"

#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

constexpr unsigned kGroupReadWrite = 0060;

// "crw-rw----" for a character device of mode 0660, as ls shows it.
std::string charDeviceModeText(unsigned mode) {
    std::string s = "c";
    const char* letters = "rwxrwxrwx";
    for (int bit = 8; bit >= 0; --bit) s += (mode & (1u << bit)) ? letters[8 - bit] : '-';
    return s;
}

}  // namespace

std::string ExplainOpenFailure(const OpenFailureFacts& f) {
    std::string reason = f.reason.empty() ? "cannot be opened" : f.reason;
    // A device the user may not read and write is a matter of permission, whichever step
    // refused first: QSerialPort takes a lock file before it opens the device, and a stale
    // lock of another user fails that step with words of its own.
    if (f.examined && !f.mayReadWrite) reason = std::strerror(EACCES);
    std::string text = f.device + ": " + reason + ".";
    if (!f.examined) return text;
    if (!f.mayReadWrite) {
        // The owner's bits decide for the owner, the group's for its members: joining the
        // group helps only a user who is neither, and only when the group may read and write.
        if (!f.isOwner && !f.inGroup && (f.mode & kGroupReadWrite) == kGroupReadWrite) {
            text += "\nMake user " + f.user + " a member of group \"" + f.group +
                    "\" (sudo usermod -aG " + f.group + " " + f.user + "), then log in again.";
        } else {
            text += "\nIts permissions (" + charDeviceModeText(f.mode) + " " + f.owner + " " +
                    f.group + ") keep user " + f.user + " out: ask the administrator for access.";
        }
        return text;
    }
    // Only a line held by another opener is "in use"; a device that refuses our settings or
    // is no terminal at all is not, and closing programs would not help.
    if (f.inUse) {
        text += "\nAnother program may be using it: close that program and try again.";
    } else if (!f.lockFile.empty() && f.lockHolderRunning) {
        text += "\nProcess " + std::to_string(f.lockPid) + " holds its lock file " + f.lockFile +
                ": another program is using it; close that program and try again.";
    } else if (!f.lockFile.empty()) {
        // Left by a program that was killed: the library removes such a file by itself when
        // it may, so one still there belongs to another user.
        text += "\nIts lock file " + f.lockFile + " (of user " + f.lockOwner + ") was left by ";
        text += f.lockPid > 0 ? "process " + std::to_string(f.lockPid) + ", which has ended"
                              : "a program that has ended";
        text += ": remove it (sudo rm " + f.lockFile + ") and try again.";
    }
    return text;
}

std::string SerialLockFileName(const std::string& device) {
    std::string name = device.rfind("/dev/", 0) == 0 ? device.substr(5) : device;
    for (char& c : name)
        if (c == '/') c = '_';
    return "LCK.." + name;
}

}  // namespace velmora

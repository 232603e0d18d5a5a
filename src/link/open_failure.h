// Why a serial device could not be opened and what the operator can do about it: the
// second line under "Cannot open port". Pure code: the facts are gathered by
// ExamineDevice (device_access.h).
#pragma once

#include <string>

namespace velmora {

struct OpenFailureFacts {
    std::string device;         // /dev/ttyUSB0
    std::string reason;         // the system's words for the failure ("Permission denied")
    bool examined = false;      // the device exists and its owner, group and mode are known
    bool mayReadWrite = false;  // the user we run as may open it for reading and writing
    bool isOwner = false;       // the user owns the device
    bool inGroup = false;       // the user is a member of the device's group
    unsigned mode = 0;          // permission bits (0660)
    bool inUse = false;         // another opener holds the line in exclusive mode
    std::string user;           // the user we run as
    std::string owner;          // the device's owner and group, by name (or number)
    std::string group;
    // The line's lock file (QSerialPort takes one before it opens the device), when one is
    // there: its path, the process it names, whether that process still runs, its owner.
    std::string lockFile;
    long lockPid = 0;
    bool lockHolderRunning = false;
    std::string lockOwner;
};

// The name of the lock file a serial port library takes for `device`: "LCK.." and the
// device's path below /dev with every "/" made "_" (/dev/pts/4: "LCK..pts_4").
std::string SerialLockFileName(const std::string& device);

// "DEVICE: REASON." (the permission, whatever the system said, when the user may not read
// and write the device) and, on the next line, what to do: join the device's group when its
// group may read and write it and the user is not in it; ask for access when its
// permissions leave the user out otherwise; close the other program when another opener
// holds the line in exclusive mode, or when a running process holds its lock file; remove
// the lock file when the process it names has ended (it was left behind, and we may not
// remove it ourselves). Any other refusal says the system's reason alone.
std::string ExplainOpenFailure(const OpenFailureFacts& f);

}  // namespace velmora

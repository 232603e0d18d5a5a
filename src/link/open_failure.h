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
};

// "DEVICE: REASON." (the permission, whatever the system said, when the user may not read
// and write the device) and, on the next line, what to do: join the device's group when its
// group may read and write it and the user is not in it; ask for access when its
// permissions leave the user out otherwise; close the other program when another opener
// holds the line in exclusive mode. Any other refusal says the system's reason alone.
std::string ExplainOpenFailure(const OpenFailureFacts& f);

}  // namespace velmora

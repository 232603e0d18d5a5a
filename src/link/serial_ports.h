// The serial ports of this machine in the order that gives them their numbers: port
// number n (comport, 1 = first) is the n-th entry. Used by the port selector of the
// interface page and by the opening of port `comport`, so both always agree.
#pragma once

namespace comlink {

inline constexpr int kDevicePathSize = 256;

// Stores the device paths of the serial ports that exist now (as Qt lists them, sorted by
// path: /dev/ttyACM0 < /dev/ttyS0 < /dev/ttyUSB0), at most `max`; returns how many.
int ListSerialPorts(char paths[][kDevicePathSize], int max);

}  // namespace comlink

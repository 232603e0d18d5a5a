// The serial ports of this machine in the order that gives them their numbers: port
// number n (comport, 1 = first) is the n-th entry. Used by the port selector of the
// interface page and by the opening of port `comport`, so both always agree.
#pragma once

#include <QStringList>

namespace comlink {

inline constexpr int kDevicePathSize = 256;

// Stores the device paths of the serial ports that exist now, sorted by path
// (/dev/ttyACM0 < /dev/ttyS0 < /dev/ttyUSB0), at most `max`; returns how many.
int ListSerialPorts(char paths[][kDevicePathSize], int max);

// Where the device paths come from: by default the ports Qt finds on this machine. Another
// source (a bench's or a test's pseudo-terminals) stands in for the machine's ports
// everywhere a port number is turned into a device; nullptr restores the machine's.
using SerialPortSource = QStringList (*)();
void SetSerialPortSource(SerialPortSource source);

}  // namespace comlink

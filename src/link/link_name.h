// The link in words, as velmora-cli's messages and the plant's status name it:
// "tcp 10.0.0.7:5021", "serial /dev/ttyUSB0 at 19200 baud", "serial port 2 (/dev/ttyS1) at
// 9600 baud".
#pragma once

#include <QString>

namespace velmora {

QString LinkName();

}  // namespace velmora

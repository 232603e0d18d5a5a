// The serial ports of this machine in the order that gives them their numbers: port
// number n (comport, 1 = first) is the n-th entry. Used by the port selector and the device
// line of the interface page, by the opening of port `comport` and by velmora-cli, so all
// of them always agree.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace comlink {

inline constexpr int kDevicePathSize = 256;
inline constexpr int kMaxPortNumber = 256;  // port numbers run from 1 to this

// One serial port and what the system says about it; each text is empty where the system
// does not know it (a built-in port says nothing but its device).
struct SerialPortFacts {
    QString device;        // /dev/ttyUSB0
    QString description;   // FT232R USB UART
    QString manufacturer;  // FTDI
    QString serialNumber;  // A50285BI
};

// The serial ports that exist now, sorted by device path (/dev/ttyACM0 < /dev/ttyS0 <
// /dev/ttyUSB0): entry n - 1 is port number n. At most kMaxPortNumber.
QList<SerialPortFacts> SerialPortList();

// Stores the device paths of SerialPortList(), at most `max`; returns how many.
int ListSerialPorts(char paths[][kDevicePathSize], int max);

// What the device line of the interface page says about port number `number` in `ports`
// (as SerialPortList gives them): the device on the first line, then the description and
// the maker, then the serial number, each where known; or that no device has the number.
QString DescribePortNumber(const QList<SerialPortFacts>& ports, int number);

// What the device line says when the operator names a device by its path, which replaces
// port number `number`: the path, that it is used instead of the number, and what the
// system says of it when the path leads to one of `ports`. A path longer than a device path
// may be (kDevicePathSize - 1 bytes) is said to be so: it is never cut to another one.
QString DescribeNamedDevice(const QList<SerialPortFacts>& ports, const QByteArray& path,
                            int number);

// Where the ports come from: by default the ports Qt finds on this machine. Another
// source (a bench's or a test's pseudo-terminals) stands in for the machine's ports
// everywhere a port number is turned into a device; nullptr restores the machine's.
using SerialPortSource = QList<SerialPortFacts> (*)();
void SetSerialPortSource(SerialPortSource source);

// The stable names of the serial devices (udev's /dev/serial/by-id/... links, which name an
// adapter by its maker and serial number whatever ttyUSBn it got), as full paths sorted by
// name; empty where the folder does not exist. Offered on the interface page to be named as
// the device instead of a port number.
QStringList StableSerialNames();
// Where StableSerialNames looks: /dev/serial/by-id by default; an empty folder restores it.
void SetStableNameFolder(const QString& folder);

}  // namespace comlink

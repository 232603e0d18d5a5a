/*
 * Turns the ports a replaceable source reports into one filtered, sorted list whose positions are
 * the port numbers, and words the device-line texts from such a list. ListSerialPorts copies from
 * SerialPortList, so both number the ports alike, while the two Describe functions work on the
 * list their caller passes. The source and the folder of stable names are file-wide state: a
 * setter changes what later calls see, not lists already returned.
 */
#include "link/serial_ports.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace comlink {

namespace {

QList<SerialPortFacts> systemSerialPorts() {
    QList<SerialPortFacts> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append(
            {info.systemLocation(), info.description(), info.manufacturer(), info.serialNumber()});
    return ports;
}

SerialPortSource g_source = systemSerialPorts;

constexpr const char* kStableNameFolder = "/dev/serial/by-id";
QString g_stableFolder = kStableNameFolder;

}  // namespace

QStringList StableSerialNames() {
    const QDir dir(g_stableFolder);
    QStringList names;
    // The links themselves, whether or not their device is there this moment.
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = dir.filePath(name);
        if (path.toLocal8Bit().size() < kDevicePathSize) names << path;
    }
    return names;
}

void SetStableNameFolder(const QString& folder) {
    g_stableFolder = folder.isEmpty() ? QString(kStableNameFolder) : folder;
}

void SetSerialPortSource(SerialPortSource source) {
    g_source = source ? source : systemSerialPorts;
}

QList<SerialPortFacts> SerialPortList() {
    QList<SerialPortFacts> ports = g_source();
    // Paths that cannot be opened by name are left out, so that number n always means
    // the same device to every user of the list.
    ports.removeIf([](const SerialPortFacts& p) {
        // Counted in encoded bytes, not QString characters, because ListSerialPorts copies bytes:
        // a path of 255 fits its 256-byte slot with the terminating zero, one of 256 does not.
        const qsizetype n = p.device.toLocal8Bit().size();
        return n == 0 || n >= kDevicePathSize;
    });
    // The order is by character, not by numeric value: /dev/ttyUSB10 comes before /dev/ttyUSB2.
    // The cut to kMaxPortNumber has to follow the sort, or the source's own order would decide
    // which ports get a number.
    std::stable_sort(
        ports.begin(), ports.end(),
        [](const SerialPortFacts& a, const SerialPortFacts& b) { return a.device < b.device; });
    if (ports.size() > kMaxPortNumber) ports.resize(kMaxPortNumber);
    return ports;
}

int ListSerialPorts(char paths[][kDevicePathSize], int max) {
    const QList<SerialPortFacts> ports = SerialPortList();
    int n = 0;
    for (const SerialPortFacts& p : ports) {
        if (n >= max) break;
        const QByteArray path = p.device.toLocal8Bit();
        // The extra byte is the zero that ends a QByteArray's data; the length filter in
        // SerialPortList is what keeps this copy inside the slot.
        std::memcpy(paths[n], path.constData(), size_t(path.size()) + 1);
        ++n;
    }
    return n;
}

QString DescribePortNumber(const QList<SerialPortFacts>& ports, int number) {
    if (number < 1 || number > ports.size()) {
        QString listed;
        if (ports.isEmpty())
            listed = "The system lists no serial port.";
        else if (ports.size() == 1)
            listed = "The system lists 1 serial port.";
        else
            listed = QString("The system lists %1 serial ports.").arg(ports.size());
        return QString("No device has number %1.\n%2").arg(number).arg(listed);
    }
    const SerialPortFacts& p = ports[number - 1];
    QStringList lines{p.device};
    QStringList what;
    if (!p.description.isEmpty()) what << p.description;
    if (!p.manufacturer.isEmpty()) what << p.manufacturer;
    if (!what.isEmpty()) lines << what.join(", ");
    if (!p.serialNumber.isEmpty()) lines << "serial number " + p.serialNumber;
    return lines.join('\n');
}

QString DescribeNamedDevice(const QList<SerialPortFacts>& ports, const QByteArray& path,
                            int number) {
    if (path.size() >= kDevicePathSize)
        return QString("The path named above is %1 bytes long;\na device path holds at most %2.")
            .arg(path.size())
            .arg(kDevicePathSize - 1);
    const QString named = QString::fromLocal8Bit(path);
    QStringList lines{named, QString("named above: used instead of port number %1").arg(number)};
    // A by-id name or any other link to a listed port: what the system knows of that port.
    const QString target = QFileInfo(named).canonicalFilePath();
    // canonicalFilePath gives an empty string for a path that does not exist, which includes a
    // link whose device is gone.
    if (target.isEmpty()) {
        lines << "No device is there now.";
        return lines.join('\n');
    }
    for (const SerialPortFacts& p : ports) {
        // Both sides are resolved before comparing, so a by-id link leading to /dev/ttyUSB0
        // matches the entry listed under that path.
        if (QFileInfo(p.device).canonicalFilePath() != target) continue;
        // Named by a link, the port's own path gets a line too; named directly, it is already the
        // first line and is not repeated.
        if (p.device != named) lines << p.device;
        QStringList what;
        if (!p.description.isEmpty()) what << p.description;
        if (!p.manufacturer.isEmpty()) what << p.manufacturer;
        if (!what.isEmpty()) lines << what.join(", ");
        return lines.join('\n');
    }
    if (target != named) lines << target;  // where a link leads
    return lines.join('\n');
}

}  // namespace comlink

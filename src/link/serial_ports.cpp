#include "link/serial_ports.h"

#include <QSerialPortInfo>
#include <cstring>

namespace comlink {

namespace {

QStringList systemSerialPorts() {
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices.append(info.systemLocation());
    return devices;
}

SerialPortSource g_source = systemSerialPorts;

}  // namespace

void SetSerialPortSource(SerialPortSource source) {
    g_source = source ? source : systemSerialPorts;
}

int ListSerialPorts(char paths[][kDevicePathSize], int max) {
    QStringList devices = g_source();
    devices.sort();
    int n = 0;
    for (const QString& d : devices) {
        if (n >= max) break;
        const QByteArray path = d.toLocal8Bit();
        if (path.isEmpty() || path.size() >= kDevicePathSize)
            continue;  // no such paths on any real system
        std::memcpy(paths[n], path.constData(), size_t(path.size()) + 1);
        ++n;
    }
    return n;
}

}  // namespace comlink

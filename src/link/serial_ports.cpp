#include "link/serial_ports.h"

#include <QSerialPortInfo>
#include <QStringList>
#include <cstring>

namespace comlink {

int ListSerialPorts(char paths[][kDevicePathSize], int max) {
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices.append(info.systemLocation());
    devices.sort();
    int n = 0;
    for (const QString& d : devices) {
        if (n >= max) break;
        const QByteArray path = d.toLocal8Bit();
        if (path.size() >= kDevicePathSize) continue;  // no such paths on any real system
        std::memcpy(paths[n], path.constData(), size_t(path.size()) + 1);
        ++n;
    }
    return n;
}

}  // namespace comlink

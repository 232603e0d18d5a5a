/*
 * Builds the wording from the shared settings alone, so it names the link that is selected whether
 * or not a connection is open.
 */
#include "link/link_name.h"

#include "link/errors.h"
#include "link/serial_ports.h"
#include "link/serial_transport.h"
#include "link/state.h"

namespace velmora {

QString LinkName() {
    if (comprotocol == kProtocolTcp) return QString("tcp %1:%2").arg(ipBuf).arg(portNum);
    QString dev;
    // A device name that is set wins over the port number, the same choice OpenSerialLink makes.
    if (comDevice[0] != '\0') {
        dev = QString::fromLocal8Bit(comDevice);
    } else {
        dev = QString("port %1").arg(comport);
        char path[comlink::kDevicePathSize];
        if (comlink::serialDeviceOf(comport, path, int(sizeof path)))
            dev += QString(" (%1)").arg(QString::fromLocal8Bit(path));
    }
    return QString("serial %1 at %2 baud").arg(dev).arg(comlink::baudRateOf(baudrate));
}

}  // namespace velmora

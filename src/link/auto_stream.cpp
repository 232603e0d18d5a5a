/*
 * Empties the input of the transport that comprotocol selects, then hands over what arrives later;
 * the open flag is there for others to ask, as reading does not test it.
 */
#include "link/auto_stream.h"

#include "link/link_exchange.h"
#include "link/serial_transport.h"
#include "link/state.h"
#include "link/tcp_transport.h"

namespace velmora {

namespace {
bool streamOpen = false;
}  // namespace

void OpenAutoStream() {
    if (comprotocol == kProtocolTcp) {
        unsigned char scratch[kLinkBufSize];
        while (comlink::tcpTransport().read(scratch, kLinkBufSize) > 0) {
        }
    } else {
        FlushComQueues();
    }
    streamOpen = true;
}

int ReadAutoStream(unsigned char* dest, int max) {
    if (max <= 0) return 0;
    if (comprotocol == kProtocolTcp) return comlink::tcpTransport().read(dest, max);
    comlink::SerialTransport& port = comlink::serialTransport();
    // Asks for no more than is already there: with 12 bytes waiting and max 8, it reads 8.
    const int waiting = port.bytesWaiting();
    if (waiting <= 0) return 0;
    return port.read(dest, waiting < max ? waiting : max);
}

void CloseAutoStream() { streamOpen = false; }

bool AutoStreamOpen() { return streamOpen; }

}  // namespace velmora

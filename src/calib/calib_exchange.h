// The exchange steps every calibration request takes: flushing a serial line, an echo-tested
// write, and a read whose answer is used as it comes.
#pragma once

#include <cstdint>

namespace velmora {

// Over RS-232, discards both queues; over TCP nothing.
void FlushIfSerial();
// Sends the request in szWriteBuf and tests the answer as its echo over `len` words; the
// outcome is in comecho, and a failure has run the time-out reaction.
void SendCheckingEcho(int32_t len);
// Sends the request in szWriteBuf and waits up to 3.0 s for the whole 36-byte answer, which
// is then in szReadBuf. False when it did not come; the time-out reaction has run then.
bool RequestAnswer();

}  // namespace velmora

#include "link/receive.h"

#include "link/state.h"

namespace velmora {

void ReceiveAnswerBytes(ReceiveSource& source) {
    static unsigned char scratch[kLinkBufSize];
    while (bytesToRead > 0) {
        const int32_t offset = dataSize - bytesToRead;
        if (offset < 0 || dataSize > kLinkBufSize) break;  // never store outside szReadBuf
        bytesRead = source.read(szReadBuf + offset, bytesToRead);
        if (bytesRead <= 0) break;  // the rest comes with the next data-ready event
        bytesToRead -= bytesRead;
        source.afterPiece();
    }
    // Bytes no exchange waits for are dropped, and so is any surplus behind a complete
    // answer: left in the socket it would pass for the head of the next answer.
    if (bytesToRead <= 0) {
        while (source.read(scratch, kLinkBufSize) > 0) {
        }
    }
}

}  // namespace velmora

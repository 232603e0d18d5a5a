#include "link/receive.h"

#include "link/state.h"

namespace velmora {

void ReceiveAnswerBytes(ReceiveSource& source) {
    static unsigned char scratch[kLinkBufSize];
    bool stored = true;  // false: the awaited answer has no place in szReadBuf
    const bool awaited = bytesToRead > 0;
    while (bytesToRead > 0) {
        // Wide, so that no pair of values can overflow.
        const int64_t offset = int64_t(dataSize) - bytesToRead;
        if (offset < 0 || dataSize > kLinkBufSize) {  // never store outside szReadBuf
            stored = false;
            break;
        }
        bytesRead = source.read(szReadBuf + offset, bytesToRead);
        if (bytesRead <= 0) break;  // the rest comes with the next data-ready event
        bytesToRead -= bytesRead;
        source.afterPiece();
    }
    // Bytes no exchange waits for are dropped, and so is any surplus behind a complete
    // answer: left in the socket it would pass for the head of the next answer. That holds
    // as well for an answer that cannot be stored (a serial exchange leaves dataSize 0 and
    // bytesToRead 36 behind).
    if (bytesToRead <= 0 || !stored) {
        // Behind an answer completed by this arrival, what else came is no part of it: the
        // answer is doubtful (stray bytes in front of it pushed its tail out).
        int32_t surplus = 0;
        for (int32_t n; (n = source.read(scratch, kLinkBufSize)) > 0;) surplus += n;
        if (awaited && bytesToRead <= 0) answerSurplus = surplus;
        if (!awaited) unaskedBytes += uint64_t(surplus);
    }
}

}  // namespace velmora

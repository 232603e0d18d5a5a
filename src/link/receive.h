// Where the bytes the TCP server sends go: into szReadBuf behind the bytes already there
// while an answer is awaited, else nowhere. Pure code: the socket is behind ReceiveSource.
#pragma once

#include <cstdint>

namespace velmora {

class ReceiveSource {
public:
    // Moves up to max received bytes to dest without waiting; returns how many, 0 (or less)
    // when nothing more is there now.
    virtual int32_t read(unsigned char* dest, int32_t max) = 0;
    // Runs after every piece stored for an answer (the program processes events there, so
    // it may find the globals changed afterwards).
    virtual void afterPiece() {}

protected:
    ~ReceiveSource() = default;
};

// Reads from `source` while an answer is awaited (bytesToRead > 0): the bytes are stored at
// szReadBuf + dataSize - bytesToRead, never past dataSize, bytesToRead counts down and
// bytesRead keeps the last read's result. Once no answer is awaited any more, or when the
// awaited answer's place lies outside szReadBuf, everything else the source holds is
// dropped: left there it would pass for the head of the next answer. What is dropped behind
// an answer that this call completed is its surplus (answerSurplus): the answer is doubtful.
// What came while no answer was awaited is counted in unaskedBytes.
void ReceiveAnswerBytes(ReceiveSource& source);

}  // namespace velmora

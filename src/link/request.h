// Building requests and reading answers: the word work of the frame protocol. Pure code
// on the link buffers, the parameter block and the calibration words.
#pragma once

#include <cstdint>

namespace velmora {

// Writes the request for `order` into szWriteBuf: word 0 = sync, word 1 = order, then the
// payload of that order. Words an order does not define keep the previous request's
// contents. The caller sets the global `order` to the same value first.
void FillTxBuf(uint16_t order, uint16_t start, uint16_t a, uint16_t count);

// Copies the 18 answer words of szReadBuf into words 0..17 of pp / databuf.
void GetRxBufPara();
void GetRxBufData();

// True when `answer` is the answer to the read `request` (order 3 or 4): word 0 the answer
// word, word 1 the same order, word 2 the same half or row.
bool ParaAnswerMatches(const unsigned char* answer, const unsigned char* request);

// True when `answer` is an echo of `request` over its first `len` words: word 0 is 0x00AA
// and words 1..len-1 repeat the request byte for byte. len is clamped to the frame.
bool IsEchoOf(const unsigned char* answer, const unsigned char* request, int32_t len);

// True when szReadBuf holds a measurement: the answer to a data request (word 0 the answer
// word, word 1 order 5) with values the sensor can send, and nothing came behind it in the
// same arrival (answerSurplus 0). Bytes in front of an answer push it out of place, so its
// tail follows it and its words are shifted: no measurement.
bool IsDataAnswer();

}  // namespace velmora

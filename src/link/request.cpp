// ---- request building and answer copying ------------------------------------------------
#include "link/request.h"

#include "link/state.h"
#include "params/block.h"
#include "params/calib_state.h"
#include "protocol/data_frame.h"
#include "protocol/frame.h"
#include "protocol/param_layout.h"

namespace velmora {

namespace {

constexpr int kMaxRootBlock = 14;  // 3rd-root values that fit behind address and count

// pp word `index`, or 0 for an index past the block (a row number the sensor does not
// have must not make us read behind pp).
uint16_t ppWord(int index) { return index < kParaBlockWords ? pp[index] : 0; }

void copyPP(int firstWord, int ppFirst, int n) {
    for (int i = 0; i < n; ++i) frame::putWord(szWriteBuf, firstWord + i, ppWord(ppFirst + i));
}

}  // namespace

void FillTxBuf(uint16_t order, uint16_t start, uint16_t a, uint16_t count) {
    frame::putWord(szWriteBuf, 0, frame::kSync);  // the value of velmora::sync
    frame::putWord(szWriteBuf, 1, order);
    using enum frame::Order;
    switch (order) {
        case kWriteHalf:  // one half of the general parameters: 15 words each
            frame::putWord(szWriteBuf, 2, start);
            copyPP(3, start == 2 ? layout::kHalfWords : 0, layout::kHalfWords);
            break;
        case kWriteRow:  // one teach-table row
            frame::putWord(szWriteBuf, 2, start);
            copyPP(3, layout::rowWord(start), layout::kRowWords);
            break;
        case kReadHalf:
        case kReadRow:
        case kAutoSend:
        case kBaudRate:
            frame::putWord(szWriteBuf, 2, start);
            break;
        case kWriteFactors:
            frame::putWord(szWriteBuf, 2, cfrot);
            frame::putWord(szWriteBuf, 3, cfgruen);
            frame::putWord(szWriteBuf, 4, cfblau);
            break;
        case kWriteOffsets:
            frame::putWord(szWriteBuf, 2, redOffset);
            frame::putWord(szWriteBuf, 3, greenOffset);
            frame::putWord(szWriteBuf, 4, blueOffset);
            break;
        case kRootStart:
            frame::putWord(szWriteBuf, 2, a);
            break;
        case kRootBlock: {  // one block of the cube-root table; never more than the frame holds
            const int n = count < kMaxRootBlock ? count : kMaxRootBlock;
            frame::putWord(szWriteBuf, 2, a);
            frame::putWord(szWriteBuf, 3, count);
            for (int i = 0; i < n; ++i) {
                const int idx = start + i;
                frame::putWord(szWriteBuf, 4 + i, idx < k3rdRootWords ? data3rdRoot[idx] : 0);
            }
            break;
        }
        default:  // the sensor ignores the payload; it carries the head of pp as filler
            copyPP(2, 0, frame::kWords - 2);
            break;
    }
}

void GetRxBufPara() {
    for (int i = 0; i < frame::kWords; ++i) pp[i] = frame::getWord(szReadBuf, i);
}

void GetRxBufData() {
    for (int i = 0; i < frame::kWords; ++i) databuf[i] = frame::getWord(szReadBuf, i);
}

bool IsEchoOf(const unsigned char* answer, const unsigned char* request, int32_t len) {
    if (frame::getWord(answer, 0) != frame::kAnswer) return false;
    const int32_t words = len < 0 ? 0 : (len < frame::kWords ? len : frame::kWords);
    for (int32_t i = 2; i < 2 * words; ++i) {
        if (answer[i] != request[i]) return false;
    }
    return true;
}

bool ParaAnswerMatches(const unsigned char* answer, const unsigned char* request) {
    return frame::getWord(answer, 0) == frame::kAnswer &&
           frame::getWord(answer, 1) == frame::getWord(request, 1) &&
           frame::getWord(answer, 2) == frame::getWord(request, 2);
}

bool IsDataAnswer() {
    return answerSurplus == 0 && frame::getWord(szReadBuf, 1) == frame::kDataFrame &&
           frame::data::plausible(szReadBuf);
}

}  // namespace velmora

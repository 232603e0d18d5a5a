// Answer frames from the sensor: copied into pp and databuf, unpacked into the parameter and
// data variables, compared with the request, shown as identification text.
// Input: request (36 bytes), answer (36 bytes), an echo length (4 bytes), an identification
// length (1 byte), then the identification bytes.
#include <memory>

#include "fuzz_input.h"
#include "link/ident_text.h"
#include "link/request.h"
#include "link/state.h"
#include "params/block.h"
#include "params/variables.h"
#include "protocol/frame.h"

using namespace velmora;

namespace {

constexpr int kRowBase = 30, kRowWords = 7;
constexpr uint8_t kCanary = 0xE7;

uint16_t patternWord(int i) { return uint16_t(0x9100 + i); }

// The variables as the 247 words of a parameter block (pp itself is left as it was).
void variablesAsWords(uint16_t out[kParaBlockWords]) {
    uint16_t saved[kParaBlockWords];
    std::memcpy(saved, pp, sizeof pp);
    CopyVarsToPP();
    std::memcpy(out, pp, sizeof pp);
    std::memcpy(pp, saved, sizeof pp);
}

// The block words one answer may set: [first, first + n), none when n is 0.
void wordsOfAnswer(const uint16_t* w, int* first, int* n) {
    *first = 0, *n = 0;
    if (w[0] != frame::kAnswer) return;
    if (w[1] == 3 && (w[2] == 1 || w[2] == 2)) *first = (w[2] - 1) * 15, *n = 15;
    if (w[1] == 4 && w[2] < kVectors) *first = kRowBase + kRowWords * w[2], *n = kRowWords;
}

void checkParameterAnswer(const std::vector<uint8_t>& answer) {
    // A known state: every variable set from a recognisable block.
    for (int i = 0; i < kParaBlockWords; ++i) pp[i] = patternWord(i);
    pp[6] = 7;  // MAXCOL-No as a file may hold it
    CopyFileParatoVars();
    uint16_t before[kParaBlockWords];
    variablesAsWords(before);

    std::memcpy(szReadBuf, answer.data(), frame::kBytes);
    std::memset(szReadBuf + frame::kBytes, kCanary, sizeof szReadBuf - frame::kBytes);
    for (int i = 0; i < kParaBlockWords; ++i) pp[i] = patternWord(i);
    GetRxBufPara();
    for (int i = 0; i < frame::kWords; ++i) FUZZ_CHECK(pp[i] == frame::getWord(answer.data(), i));
    for (int i = frame::kWords; i < kParaBlockWords; ++i) FUZZ_CHECK(pp[i] == patternWord(i));

    CopyPPtoVars();
    FUZZ_CHECK(paraMaxVecNo <= kVectors);
    uint16_t after[kParaBlockWords];
    variablesAsWords(after);
    int first, n;
    wordsOfAnswer(pp, &first, &n);
    for (int i = 0; i < kParaBlockWords; ++i) {
        if (i >= first && i < first + n) {
            const uint16_t sent = pp[3 + i - first];
            FUZZ_CHECK(after[i] == (i == 6 && sent > kVectors ? kVectors : sent));
        } else {
            FUZZ_CHECK(after[i] == before[i]);  // nothing else of the set moves
        }
    }

    GetRxBufData();
    for (int i = 0; i < kDataBufWords; ++i)
        FUZZ_CHECK(databuf[i] == frame::getWord(answer.data(), i));
    CopyDatatoVars();
    FUZZ_CHECK(dataR == databuf[2] && dataCOL == databuf[8] && dataDeltaC == int16_t(databuf[15]) &&
               dataFrei16 == databuf[17]);
    for (size_t i = frame::kBytes; i < sizeof szReadBuf; ++i) FUZZ_CHECK(szReadBuf[i] == kCanary);
}

// Both frames in buffers of exactly 36 bytes, so that a look past a frame is an ASan report.
void checkComparisons(const std::vector<uint8_t>& request, const std::vector<uint8_t>& answer,
                      int32_t len) {
    std::unique_ptr<uint8_t[]> req(new uint8_t[frame::kBytes]), ans(new uint8_t[frame::kBytes]);
    std::memcpy(req.get(), request.data(), frame::kBytes);
    std::memcpy(ans.get(), answer.data(), frame::kBytes);

    const int words = len < 0 ? 0 : (len < frame::kWords ? len : frame::kWords);
    bool echo = ans[0] == 0x00 && ans[1] == 0xAA;
    for (int i = 2; echo && i < 2 * words; ++i) echo = ans[i] == req[i];
    FUZZ_CHECK(IsEchoOf(ans.get(), req.get(), len) == echo);

    const bool matches = frame::getWord(ans.get(), 0) == frame::kAnswer &&
                         std::memcmp(ans.get() + 2, req.get() + 2, 4) == 0;
    FUZZ_CHECK(ParaAnswerMatches(ans.get(), req.get()) == matches);
}

void checkIdentification(int n, const std::vector<uint8_t>& bytes) {
    const int avail = n < 0 ? 0 : (n < kIdentBytes ? n : kIdentBytes);
    std::unique_ptr<uint8_t[]> in(new uint8_t[size_t(avail)]);
    for (int i = 0; i < avail; ++i) in[i] = i < int(bytes.size()) ? bytes[i] : 0;
    std::unique_ptr<char[]> out(new char[kIdentBytes + 1]);
    FormatIdentification(in.get(), n, out.get());
    const size_t len = strnlen(out.get(), kIdentBytes + 1);
    FUZZ_CHECK(len <= size_t(avail));
    for (size_t i = 0; i < len; ++i) {
        FUZZ_CHECK(in[i] != 0);
        FUZZ_CHECK(out[i] == ((in[i] >= 0x20 && in[i] < 0x7F) ? char(in[i]) : '?'));
    }
    FUZZ_CHECK(len == size_t(avail) || in[len] == 0);  // the text ends at a zero byte only
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const std::vector<uint8_t> request = in.padded(frame::kBytes);
    const std::vector<uint8_t> answer = in.padded(frame::kBytes);
    const int32_t len = in.int32();
    const int identLen = int8_t(in.byte());

    checkParameterAnswer(answer);
    checkComparisons(request, answer, len);
    checkIdentification(identLen, in.rest());
    return 0;
}

// The parameter file as any file may hold it, read in pieces of any size as the LOAD
// button reads it, then taken into the variables.
// Input: a byte for the piece size (1..256), then the file's content.
#include <memory>

#include "fuzz_input.h"
#include "params/block.h"
#include "params/param_file_format.h"
#include "params/variables.h"

using namespace velmora;

namespace {

static_assert(kParaFileWords == kParaBlockWords, "a parameter file is one parameter block");

bool sameResult(const ParaFileResult& a, const ParaFileResult& b) {
    return a.fault == b.fault && a.line == b.line && a.count == b.count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const size_t pieceSize = size_t(in.byte()) + 1;
    const std::vector<uint8_t> content = in.rest();
    std::unique_ptr<char[]> file(new char[content.size()]);  // exactly the file's size
    if (!content.empty()) std::memcpy(file.get(), content.data(), content.size());

    // The state before: a recognisable block, and variables taken from another one.
    for (int i = 0; i < kParaBlockWords; ++i) pp[i] = uint16_t(3 * i + 1);
    CopyFileParatoVars();
    for (int i = 0; i < kParaBlockWords; ++i) pp[i] = uint16_t(0xA000 + i);
    uint16_t ppBefore[kParaBlockWords];
    std::memcpy(ppBefore, pp, sizeof pp);

    ParaFileParser parser;
    for (size_t at = 0; at < content.size(); at += pieceSize) {
        const size_t n = content.size() - at < pieceSize ? content.size() - at : pieceSize;
        if (!parser.feed(file.get() + at, n)) break;
    }
    const ParaFileResult r = parser.finish(pp);

    // Pieces change nothing: the same result as the whole content at once.
    uint16_t whole[kParaBlockWords];
    std::memcpy(whole, ppBefore, sizeof whole);
    FUZZ_CHECK(sameResult(ParseParaFile(file.get(), content.size(), whole), r));
    FUZZ_CHECK(std::memcmp(whole, pp, sizeof whole) == 0);

    if (r.fault != ParaFileFault::None) {
        FUZZ_CHECK(std::memcmp(pp, ppBefore, sizeof pp) == 0);  // a rejected file changes nothing
        FUZZ_CHECK(r.line >= 1 && r.count >= 0 && r.count <= kParaFileWords);
        FUZZ_CHECK(r.fault != ParaFileFault::TooMany || r.count == kParaFileWords);
        return 0;
    }
    FUZZ_CHECK(r.line == 0 && r.count == kParaFileWords);

    // What was read, written with the program's writer, reads back word for word.
    std::unique_ptr<char[]> out(new char[kParaFileBytes]);
    FormatParaFile(pp, out.get());
    uint16_t back[kParaBlockWords] = {};
    FUZZ_CHECK(ParseParaFile(out.get(), kParaFileBytes, back).fault == ParaFileFault::None);
    FUZZ_CHECK(std::memcmp(back, pp, sizeof back) == 0);

    CopyFileParatoVars();
    FUZZ_CHECK(paraMaxVecNo <= kVectors);
    FUZZ_CHECK(paraMaxVecNo == (pp[6] > kVectors ? kVectors : pp[6]));
    FUZZ_CHECK(paraTeachTable[kVectors - 1][kTeachWords - 1] == pp[30 + 7 * 30 + 4]);
    FUZZ_CHECK(paraHoldBuf[kVectors - 1] == pp[kParaBlockWords - 1]);
    return 0;
}

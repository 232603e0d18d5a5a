// ---- parameter and data variables ----------------------------------------------------------
#include "params/variables.h"

#include <cstring>
#include <iterator>

#include "params/block.h"
#include "protocol/data_frame.h"
#include "protocol/frame.h"

namespace velmora {

uint16_t paraPower1, paraPower2, paraAverage, paraEvalmode, paraHold255, paraIntlim, paraMaxVecNo,
    paraOutmode, paraTrigger, paraExteach, paraCalcmode, paraFrei12, paraFrei13, paraColorGroup,
    paraLedmode, paraGain, paraIntegral;
uint16_t paraFrei18, paraFrei19, paraFrei20, paraFrei21, paraFrei22, paraFrei23, paraFrei24,
    paraFrei25, paraFrei26, paraFrei27, paraFrei28, paraFrei29, paraFrei30;
uint16_t paraTeachTable[kVectors][kTeachWords];
uint16_t paraGroupBuf[kVectors];
uint16_t paraHoldBuf[kVectors];

uint16_t dataR, dataG, dataB, dataX, dataY, dataINT, dataCOL, dataRawR, dataRawG, dataRawB,
    dataTemp, dataGroup, dataTrigger;
int16_t dataDeltaC;
uint16_t dataFrei15, dataFrei16;

namespace {

// With kScalars 30 and kHalf 15, each half frame fills one half of kScalarVars: entries 0 to 14 or
// 15 to 29.
constexpr int kScalars = layout::kGeneralWords;
constexpr int kHalf = layout::kHalfWords;

// The scalar parameters in pp order; one table serves packing and unpacking alike.
uint16_t* const kScalarVars[kScalars] = {
    &paraPower1,   &paraPower2,     &paraAverage, &paraEvalmode, &paraHold255,  &paraIntlim,
    &paraMaxVecNo, &paraOutmode,    &paraTrigger, &paraExteach,  &paraCalcmode, &paraFrei12,
    &paraFrei13,   &paraColorGroup, &paraLedmode, &paraGain,     &paraIntegral, &paraFrei18,
    &paraFrei19,   &paraFrei20,     &paraFrei21,  &paraFrei22,   &paraFrei23,   &paraFrei24,
    &paraFrei25,   &paraFrei26,     &paraFrei27,  &paraFrei28,   &paraFrei29,   &paraFrei30,
};

// The data variables by the frame word each one takes; the signed distance keeps its own type.
struct DataVar {
    // Index into databuf, counted from the start of the whole frame and not from its first value
    // word.
    frame::data::Word word;
    // An entry sets either u or s and leaves the other null; the copy and reset loops pick the
    // target by that.
    uint16_t* u;
    int16_t* s = nullptr;
};
namespace w = frame::data;
constexpr DataVar kDataVars[] = {
    {w::kRed, &dataR},
    {w::kGreen, &dataG},
    {w::kBlue, &dataB},
    {w::kX, &dataX},
    {w::kY, &dataY},
    {w::kInt, &dataINT},
    {w::kColour, &dataCOL},
    {w::kRawRed, &dataRawR},
    {w::kRawGreen, &dataRawG},
    {w::kRawBlue, &dataRawB},
    {w::kTemp, &dataTemp},
    {w::kGroup, &dataGroup},
    {w::kTrigger, &dataTrigger},
    {w::kDeltaC, nullptr, &dataDeltaC},
    {w::kSpare1, &dataFrei15},
    {w::kSpare2, &dataFrei16},
};

// Every value word of the frame has exactly one variable.
constexpr bool coversEveryValueWord() {
    // The size check and the count per word work together: a forgotten word is seen 0 times and a
    // repeated one twice, and either stops the build.
    if (std::size(kDataVars) != size_t(w::kValueWords)) return false;
    for (int word = w::kFirstValue; word <= w::kLastValue; ++word) {
        int seen = 0;
        for (const DataVar& v : kDataVars) seen += v.word == word ? 1 : 0;
        if (seen != 1) return false;
    }
    return true;
}
static_assert(coversEveryValueWord(), "one data variable per value word of the frame");
static_assert(kDataBufWords == frame::kWords, "databuf holds one whole frame");

// Limits the row count to the table, so 40 becomes 31 while 0 to 31 stay. UnpackParaVars does not
// call it.
void clampMaxVecNo() {
    if (paraMaxVecNo > kVectors) paraMaxVecNo = kVectors;
}

// `w` points at the row's first word and hides the namespace alias of that name. `r` is not
// checked here, so callers must keep it below kVectors.
void rowFromWords(int r, const uint16_t* w) {
    for (int k = 0; k < kTeachWords; ++k) paraTeachTable[r][k] = w[k];
    paraGroupBuf[r] = w[layout::kGroupWord];
    paraHoldBuf[r] = w[layout::kHoldWord];
}

}  // namespace

// Fills the block from the variables, which stay unchanged. The general words come first, then
// each row at the offset layout::rowWord gives; the caller provides room for all 247 words.
void PackParaVars(uint16_t* block) {
    for (int i = 0; i < kScalars; ++i) block[i] = *kScalarVars[i];
    for (int r = 0; r < kVectors; ++r) {
        uint16_t* w = block + layout::rowWord(r);
        for (int k = 0; k < kTeachWords; ++k) w[k] = paraTeachTable[r][k];
        w[layout::kGroupWord] = paraGroupBuf[r];
        w[layout::kHoldWord] = paraHoldBuf[r];
    }
}

// Limits nothing on purpose: PagesAsBlock saves and restores the variables through this pair, and
// a limit here would alter what it puts back.
void UnpackParaVars(const uint16_t* block) {
    for (int i = 0; i < kScalars; ++i) *kScalarVars[i] = block[i];
    for (int r = 0; r < kVectors; ++r) rowFromWords(r, block + layout::rowWord(r));
}

void CopyVarsToPP() { PackParaVars(pp); }

void CopyPPtoVars() {
    // Here pp holds an answer frame, not the parameter block: word 0 marks the answer, word 1 the
    // order, word 2 the half or row, and the values start at word 3.
    if (pp[0] != frame::kAnswer) return;
    if (pp[1] == frame::kReadHalf) {
        if (pp[2] == 1) {
            for (int i = 0; i < kHalf; ++i) *kScalarVars[i] = pp[3 + i];
            // MAXCOL-No is entry 6 of the table, so only the first half can bring in a new value
            // to limit.
            clampMaxVecNo();
        } else if (pp[2] == 2) {
            // The second half continues at entry 15, so pp[3] lands in paraGain.
            for (int i = 0; i < kHalf; ++i) *kScalarVars[kHalf + i] = pp[3 + i];
        }
    } else if (pp[1] == frame::kReadRow) {
        // The row number comes from the frame, so 31 or more is ignored; it would write past the
        // row tables.
        if (pp[2] < kVectors) rowFromWords(pp[2], pp + 3);
    }
}

// Expects pp to hold the whole block in CopyVarsToPP's layout, not an answer frame.
void CopyFileParatoVars() {
    UnpackParaVars(pp);
    clampMaxVecNo();
}

void CopyDatatoVars() {
    for (const DataVar& v : kDataVars) {
        const uint16_t word = databuf[v.word];
        if (v.u)
            *v.u = word;
        else
            *v.s = int16_t(word);
    }
}

// Clears the variables only; pp and databuf keep their contents.
void ResetParameterVariables() {
    for (uint16_t* v : kScalarVars) *v = 0;
    for (const DataVar& v : kDataVars) {
        if (v.u) *v.u = 0;
        if (v.s) *v.s = 0;
    }
    memset(paraTeachTable, 0, sizeof paraTeachTable);
    memset(paraGroupBuf, 0, sizeof paraGroupBuf);
    memset(paraHoldBuf, 0, sizeof paraHoldBuf);
}

}  // namespace velmora

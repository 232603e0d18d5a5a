// ---- parameter and data variables ----------------------------------------------------------
#include "params/variables.h"

#include <cstring>

#include "params/block.h"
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

uint16_t* const kDataVars[16] = {
    &dataR,       &dataG,
    &dataB,       &dataX,
    &dataY,       &dataINT,
    &dataCOL,     &dataRawR,
    &dataRawG,    &dataRawB,
    &dataTemp,    &dataGroup,
    &dataTrigger, reinterpret_cast<uint16_t*>(&dataDeltaC),
    &dataFrei15,  &dataFrei16,
};

void clampMaxVecNo() {
    if (paraMaxVecNo > kVectors) paraMaxVecNo = kVectors;
}

void rowFromWords(int r, const uint16_t* w) {
    for (int k = 0; k < kTeachWords; ++k) paraTeachTable[r][k] = w[k];
    paraGroupBuf[r] = w[layout::kGroupWord];
    paraHoldBuf[r] = w[layout::kHoldWord];
}

}  // namespace

void PackParaVars(uint16_t* block) {
    for (int i = 0; i < kScalars; ++i) block[i] = *kScalarVars[i];
    for (int r = 0; r < kVectors; ++r) {
        uint16_t* w = block + layout::rowWord(r);
        for (int k = 0; k < kTeachWords; ++k) w[k] = paraTeachTable[r][k];
        w[layout::kGroupWord] = paraGroupBuf[r];
        w[layout::kHoldWord] = paraHoldBuf[r];
    }
}

void UnpackParaVars(const uint16_t* block) {
    for (int i = 0; i < kScalars; ++i) *kScalarVars[i] = block[i];
    for (int r = 0; r < kVectors; ++r) rowFromWords(r, block + layout::rowWord(r));
}

void CopyVarsToPP() { PackParaVars(pp); }

void CopyPPtoVars() {
    if (pp[0] != frame::kAnswer) return;
    if (pp[1] == frame::kReadHalf) {
        if (pp[2] == 1) {
            for (int i = 0; i < kHalf; ++i) *kScalarVars[i] = pp[3 + i];
            clampMaxVecNo();
        } else if (pp[2] == 2) {
            for (int i = 0; i < kHalf; ++i) *kScalarVars[kHalf + i] = pp[3 + i];
        }
    } else if (pp[1] == frame::kReadRow) {
        if (pp[2] < kVectors) rowFromWords(pp[2], pp + 3);
    }
}

void CopyFileParatoVars() {
    UnpackParaVars(pp);
    clampMaxVecNo();
}

void CopyDatatoVars() {
    for (int i = 0; i < 16; ++i) *kDataVars[i] = databuf[2 + i];
}

void ResetParameterVariables() {
    for (uint16_t* v : kScalarVars) *v = 0;
    for (uint16_t* v : kDataVars) *v = 0;
    memset(paraTeachTable, 0, sizeof paraTeachTable);
    memset(paraGroupBuf, 0, sizeof paraGroupBuf);
    memset(paraHoldBuf, 0, sizeof paraHoldBuf);
}

}  // namespace velmora

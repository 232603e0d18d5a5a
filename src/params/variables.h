// The sensor's parameters and the values of the last data frame, as named variables.
// The variables are the master copy of the parameter set; pp is the image that travels.
#pragma once

#include <cstdint>

#include "protocol/param_layout.h"

namespace velmora {

inline constexpr int kVectors = layout::kRows;           // teach-table rows (anzVec)
inline constexpr int kTeachWords = layout::kTeachWords;  // teach values of a row

// Evaluation modes (paraEvalmode).
enum : uint16_t { kEvalFirstHit = 0, kEvalBestHit = 1, kEvalMinDist = 2, kEvalCol5 = 3 };
// Calculation modes (paraCalcmode): 0 X/Y INT, 1 s/i M, 2 X/Y/INT, 3 s/i/M.
enum : uint16_t { kCalcXyInt = 0, kCalcSiM = 1, kCalcXyzInt = 2, kCalcSiMSpace = 3 };
// True for the three-coordinate calculation modes (X/Y/INT and s/i/M).
inline bool IsSpaceMode(uint16_t calcmode) {
    return calcmode == kCalcXyzInt || calcmode == kCalcSiMSpace;
}

// ---- scalar parameters, in pp order (word 0..29) -------------------------------------------
extern uint16_t paraPower1;      // LED 1 intensity, 0..1000
extern uint16_t paraPower2;      // LED 2 intensity, 0..1000
extern uint16_t paraAverage;     // scanning values averaged
extern uint16_t paraEvalmode;    // 0 FIRST HIT, 1 BEST HIT, 2 MIN DIST, 3 COL5
extern uint16_t paraHold255;     // hold value of the failure state (colour 255)
extern uint16_t paraIntlim;      // intensity limit
extern uint16_t paraMaxVecNo;    // MAXCOL-No: rows checked from row 0, at most 31
extern uint16_t paraOutmode;     // 1 BINARY; 0 and 2 the direct modes
extern uint16_t paraTrigger;     // 0 CONT, 1 SELF, 2..5 EXT1..EXT4
extern uint16_t paraExteach;     // 0 OFF, 1 ON, 2 STAT1
extern uint16_t paraCalcmode;    // 0 X/Y INT, 1 s/i M, 2 X/Y/INT, 3 s/i/M
extern uint16_t paraFrei12;      // spare
extern uint16_t paraFrei13;      // spare
extern uint16_t paraColorGroup;  // colour groups 0 off, 1 on
extern uint16_t paraLedmode;     // 0 DC, 1 AC, 2 PULSE, 3 OFF
extern uint16_t paraGain;        // amplification stage AMP1..AMP8
extern uint16_t paraIntegral;    // values integrated, 0..250
extern uint16_t paraFrei18, paraFrei19, paraFrei20, paraFrei21, paraFrei22, paraFrei23, paraFrei24,
    paraFrei25, paraFrei26, paraFrei27, paraFrei28, paraFrei29, paraFrei30;  // spare

// ---- teach-table rows ----------------------------------------------------------------------
extern uint16_t paraTeachTable[kVectors][kTeachWords];  // five teach values per row
extern uint16_t paraGroupBuf[kVectors];                 // colour group of each row
extern uint16_t paraHoldBuf[kVectors];                  // hold value of each row

// ---- values of the last data frame -------------------------------------------------------------
extern uint16_t dataR, dataG, dataB;           // red, green, blue (12-bit)
extern uint16_t dataX, dataY, dataINT;         // X, Y, INT or s, i, M by calculation mode
extern uint16_t dataCOL;                       // colour number 0..30, 255 = none; COL5: bit pattern
extern uint16_t dataRawR, dataRawG, dataRawB;  // raw readings
extern uint16_t dataTemp;                      // temperature as delivered
extern uint16_t dataGroup;                     // colour group, 255 = none
extern uint16_t dataTrigger;                   // non-zero while triggered
extern int16_t dataDeltaC;                     // distance to the colour hit, -1 = none
extern uint16_t dataFrei15, dataFrei16;        // spare

// Rebuilds all 247 words of pp from the variables.
void CopyVarsToPP();
// The same into any block of 247 words, and back: the variables exactly as the block holds
// them (nothing limited).
void PackParaVars(uint16_t* block);
void UnpackParaVars(const uint16_t* block);
// Takes one parameter answer frame (pp words 0..17) into the variables: order 3 halves and
// order 4 rows; anything else changes nothing. MAXCOL-No is limited to 31.
void CopyPPtoVars();
// The inverse of CopyVarsToPP over all 247 words; MAXCOL-No is limited to 31.
void CopyFileParatoVars();
// Unpacks databuf words 2..17 into the data variables.
void CopyDatatoVars();
// All parameter and data variables back to 0 (the state at start-up).
void ResetParameterVariables();

}  // namespace velmora

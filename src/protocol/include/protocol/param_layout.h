// The sensor's parameter block as it travels over the link and lies in the sensor's memory:
// 247 words, 30 general words in two halves of 15, then 7 words for each of the 31 rows of
// the teach table. Pure code, shared by the program and the sensor simulator.
#pragma once

namespace layout {

inline constexpr int kParamWords = 247;   // anzpara
inline constexpr int kGeneralWords = 30;  // the general parameters before row 0
inline constexpr int kHalfWords = 15;     // general words per half (orders 1 and 3)
inline constexpr int kRows = 31;          // teach-table rows (anzVec)
inline constexpr int kRowWords = 7;       // five teach values, group, hold
inline constexpr int kTeachWords = 5;
inline constexpr int kGroupWord = 5;  // within a row
inline constexpr int kHoldWord = 6;

// The block word where row r starts.
constexpr int rowWord(int r) { return kGeneralWords + kRowWords * r; }

static_assert(2 * kHalfWords == kGeneralWords);
static_assert(rowWord(kRows) == kParamWords, "the rows end the block");

}  // namespace layout

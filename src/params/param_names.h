// The names of the parameter block's words, for people reading a comparison: the variable
// that holds a word and what it means ("paraPower1", "LED 1 intensity"; "paraHoldBuf[12]",
// "row 12 hold"). Pure code.
#pragma once

#include <cstddef>

namespace velmora {

// Writes the name of block word `word` (0..246) into `out`, for example
// "row 12 hold (paraHoldBuf[12])" or "LED 1 intensity (paraPower1)". Returns false, with
// "word N" written, for a word outside the block.
bool DescribeParaWord(int word, char* out, size_t size);

// Writes the variable alone, the part of that name in parentheses ("paraPower1",
// "paraHoldBuf[12]", "paraTeachTable[3][1]"): a key for the word in a machine's reading.
// Returns false, with "word N" written, for a word outside the block.
bool ParaWordVariable(int word, char* out, size_t size);

// The name the parameter pages give general word `word` ("INTLIM", "MAXCOL-No"), or nullptr
// for a spare word, which no page shows, and for a word outside the general ones.
const char* ParaWordLabel(int word);

}  // namespace velmora

// The parameter file: the 247 words of the parameter block, one unsigned decimal number a
// line in block order, right-aligned in a field of 10 characters (blank-padded, no sign, no
// leading zeros), each line ended by CR LF. No header, no names, no version mark.
//
// Reading is more lenient than writing: the numbers may be separated by any white space,
// whatever their field width and whatever the line ends (CR LF, LF, a lone CR). It is
// stricter than taking "the first 247 numbers": a file that is not exactly 247 numbers of
// 0..65535 is not one of our parameter files, and loading part of it, or a wrapped value,
// would quietly put a parameter set on the panels that nobody wrote.
// Pure code: no Qt, no panels, no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

inline constexpr int kParaFileWords = 247;  // numbers in a parameter file (anzpara)
inline constexpr int kParaFileField = 10;   // characters of a number's field
inline constexpr int kParaFileLineBytes = kParaFileField + 2;  // field, CR, LF
inline constexpr size_t kParaFileBytes = size_t(kParaFileWords) * kParaFileLineBytes;

// Writes the file's exact bytes (kParaFileBytes of them, no terminating zero) into `out`.
void FormatParaFile(const uint16_t words[kParaFileWords], char out[kParaFileBytes]);

// Why a file's content cannot be used.
enum class ParaFileFault {
    None,        // 247 numbers, all 0..65535
    TooFew,      // the content ends before the 247th number; `line` is where it was due
    TooMany,     // something follows the 247th number on `line`
    NotANumber,  // the text on `line` is no unsigned decimal number
    Negative,    // the number on `line` has a minus sign
    TooLarge,    // the number on `line` is above 65535
};

struct ParaFileResult {
    ParaFileFault fault = ParaFileFault::None;
    int line = 0;   // 1-based line of the first fault; 0 when there is none
    int count = 0;  // numbers accepted before the fault
};

// Reads a parameter file's content as it comes, in pieces of any size, so a file of any
// length is read through a small fixed buffer. The first fault ends the reading: feed()
// returns false from then on and the rest need not be read.
class ParaFileParser {
public:
    bool feed(const char* data, size_t size);
    // Ends the content. On success the 247 numbers go to `words`; on a fault `words` is
    // left exactly as it was.
    ParaFileResult finish(uint16_t words[kParaFileWords]);

private:
    void endToken();
    void fail(ParaFileFault fault, int line);

    uint16_t values_[kParaFileWords] = {};
    ParaFileResult result_;
    int line_ = 1;          // line of the next character
    bool afterCR_ = false;  // the last character was CR: a following LF ends no new line
    bool inToken_ = false;
    bool minus_ = false;   // the token began with '-'
    bool digits_ = false;  // the token holds a digit
    uint32_t value_ = 0;   // saturates just above 65535
    int tokenLine_ = 0;
    int lastNumberLine_ = 0;
};

// The whole content at once: the same as one feed() and finish().
ParaFileResult ParseParaFile(const char* data, size_t size, uint16_t words[kParaFileWords]);

}  // namespace velmora

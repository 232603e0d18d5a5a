// The parameter file's writer and reader.
#include "params/param_file_format.h"

#include <cstring>

namespace velmora {

namespace {

constexpr uint32_t kWordMax = 65535;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void FormatParaFile(const uint16_t words[kParaFileWords], char out[kParaFileBytes]) {
    for (int i = 0; i < kParaFileWords; ++i) {
        char* field = out + size_t(i) * kParaFileLineBytes;
        std::memset(field, ' ', kParaFileField);
        // A word has at most five digits, so the field of 10 cannot overflow: 250 fills positions
        // 7 to 9 after seven blanks.
        unsigned v = words[i];
        int pos = kParaFileField;
        do {  // digits from the right; 0 is one digit, no leading zeros
            field[--pos] = char('0' + v % 10);
            v /= 10;
        } while (v != 0);
        field[kParaFileField] = '\r';
        field[kParaFileField + 1] = '\n';
    }
}

void ParaFileParser::fail(ParaFileFault fault, int line) {
    // The first fault stays, so a later call cannot replace its kind or line.
    if (result_.fault != ParaFileFault::None) return;
    result_.fault = fault;
    result_.line = line;
}

void ParaFileParser::endToken() {
    inToken_ = false;
    if (!digits_) {  // a lone minus sign
        fail(ParaFileFault::NotANumber, tokenLine_);
        return;
    }
    // The cast loses nothing, since feed() faults a value above 65535 as its digit arrives. The
    // index stays in range because feed() starts no token once 247 numbers are stored.
    values_[result_.count++] = uint16_t(value_);
    lastNumberLine_ = tokenLine_;
}

bool ParaFileParser::feed(const char* data, size_t size) {
    for (size_t i = 0; i < size && result_.fault == ParaFileFault::None; ++i) {
        const char c = data[i];
        if (isBlank(c)) {
            if (inToken_) endToken();
            if (c == '\r') {
                ++line_;
                afterCR_ = true;
            } else {
                // CR has already counted the line, so the LF of a CR LF pair adds none. The flag
                // is a member, so a pair split between two pieces still counts once.
                if (c == '\n' && !afterCR_) ++line_;
                afterCR_ = false;
            }
            continue;
        }
        afterCR_ = false;
        if (!inToken_) {
            // Checked only where a token starts, so blanks and empty lines after the last number
            // are accepted.
            if (result_.count == kParaFileWords) {
                fail(ParaFileFault::TooMany, line_);
                break;
            }
            inToken_ = true;
            tokenLine_ = line_;
            minus_ = digits_ = false;
            value_ = 0;
            if (c == '-') {
                minus_ = true;
                continue;
            }
        }
        // Each fault is known at the character that shows it, so a huge token (megabytes of
        // digits, a binary file without a blank) is never read to its end.
        if (c < '0' || c > '9') {
            fail(ParaFileFault::NotANumber, tokenLine_);
        } else if (minus_) {
            fail(ParaFileFault::Negative, tokenLine_);
        } else {
            digits_ = true;
            // value_ is at most 65535 here, so the result is at most 655359 and cannot overflow 32
            // bits.
            value_ = value_ * 10 + uint32_t(c - '0');
            if (value_ > kWordMax) fail(ParaFileFault::TooLarge, tokenLine_);
        }
    }
    return result_.fault == ParaFileFault::None;
}

ParaFileResult ParaFileParser::finish(uint16_t words[kParaFileWords]) {
    if (result_.fault == ParaFileFault::None && inToken_) endToken();  // no final line end
    if (result_.fault == ParaFileFault::None && result_.count < kParaFileWords)
        fail(ParaFileFault::TooFew, lastNumberLine_ + 1);
    if (result_.fault == ParaFileFault::None) std::memcpy(words, values_, sizeof values_);
    return result_;
}

ParaFileResult ParseParaFile(const char* data, size_t size, uint16_t words[kParaFileWords]) {
    ParaFileParser parser;
    // The return value can be ignored: the parser keeps the fault and finish() returns it.
    parser.feed(data, size);
    return parser.finish(words);
}

}  // namespace velmora

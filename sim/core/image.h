// What the simulated sensor keeps: the 247-word parameter image (once in RAM, once in
// EEPROM), the calibration factors, the dark offsets, the cube-root table and the baud-rate
// index. The EEPROM part can live in a small text file that survives restarts.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "protocol/param_layout.h"

namespace vsim {

inline constexpr int kParamWords = layout::kParamWords;
inline constexpr int kRows = layout::kRows;
inline constexpr int kRowWords = layout::kRowWords;
inline constexpr int kRootEntries = 256;        // cube-root table entries
inline constexpr uint16_t kRootAddress = 5888;  // where the table starts in sensor memory

// Positions of the scalar parameters in the image.
namespace pw {
enum : int {
    Power1 = 0,
    Power2 = 1,
    Average = 2,
    Evalmode = 3,
    Hold255 = 4,
    Intlim = 5,
    MaxVecNo = 6,
    Outmode = 7,
    Trigger = 8,
    Exteach = 9,
    Calcmode = 10,
    ColorGroup = 13,
    Ledmode = 14,
    Gain = 15,
    Integral = 16,
};
inline constexpr int row(int r) { return layout::rowWord(r); }
}  // namespace pw

using ParamImage = std::array<uint16_t, kParamWords>;
using RootTable = std::array<uint16_t, kRootEntries>;
using Triple = std::array<uint16_t, 3>;

// Everything that survives a power cycle.
struct Eeprom {
    ParamImage params{};
    Triple cf{1024, 1024, 1024};  // calibration factors red, green, blue (1024 = 1.0)
    Triple offsets{};             // dark offsets red, green, blue
    RootTable root{};             // cube root of 16 i, times 1000
    uint16_t baud = 1;            // baud-rate index 0..4 (9600..115200)

    bool operator==(const Eeprom&) const = default;
};

// The cube-root table as the program computes it: entry i = trunc(1000 * (16 i)^(1/3)).
RootTable cubeRootTable();

// Baud rate of an index 0..4; 0 for any other index.
int baudOfIndex(int index);

// Reads an EEPROM file. On any error `out` is left untouched and `err` says why.
bool loadEeprom(const std::string& path, Eeprom& out, std::string& err);
// The same from a stream; `name` stands for the file in `err`.
bool parseEeprom(std::istream& in, const std::string& name, Eeprom& out, std::string& err);
// The file's text for `e`.
std::string formatEeprom(const Eeprom& e);

// Writes the EEPROM file so that a crash at any moment leaves either the old or the new
// file: write a temporary file beside it, flush it to disk, then rename it over the old one.
bool saveEeprom(const std::string& path, const Eeprom& e, std::string& err);

}  // namespace vsim

// The table-attributes page: the rows' indicator colours (by hand or from the measured
// colour) and their free texts, kept in table-attributes files and in "StartupFile.cfg".
// These attributes live on the PC only; nothing here goes to the sensor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/globals.h"

namespace velmora {

extern char file_name[kPathSize];  // the last chosen table-attributes file

// Paints row r's indicator colour in the four tables that list the rows (the hold table one
// row lower) and keeps it in sicolarr.
void ApplyRowColor(int r, int32_t rgb);

// Dims the manual colour controls in automatic mode and shows the data page's colour field.
void InitSrcPanel();
// Gives row TAP_ROW the colour TAP_COLOR.
void SetRowColor();
// Asks for a file and writes colours and row texts to it.
void SaveTableSettings();
// Asks for a file and takes colours and row texts from it.
void GetTableSettings();
// Writes colours and row texts to "StartupFile.cfg" in the program's directory. A file there
// that cannot be loaded is replaced only after the operator confirms it.
void SetStartupArray();

// Takes colours and row texts from `path` and applies them. On a file that cannot be used,
// changes nothing, writes what the operator is to read (which file, which line) into `why`
// and returns false; `missing` (when given) tells whether nothing was there at all.
bool LoadTableAttributes(const char* path, char* why, size_t whySize, bool* missing = nullptr);

}  // namespace velmora

// What teaching writes into a row and how rows change meaning with the calculation mode.
// Pure code, shared by the teach-table page and the teach assistants.
#pragma once

#include <cstdint>

#include "params/variables.h"  // IsSpaceMode

namespace velmora {

// Default tolerances of a freshly taught row, chosen by the evaluation mode.
struct TeachTolerances {
    uint16_t colour;     // CTO / siTO (calculation modes 0, 1)
    uint16_t intensity;  // ITO (calculation mode 0)
    uint16_t m;          // MTO (calculation mode 1)
    uint16_t sphere;     // TOL (calculation modes 2, 3)
};
TeachTolerances DefaultTolerances(uint16_t evalmode);

// Writes a taught row's words 2..4 for the measured intensity in this calculation mode;
// words 0 and 1 (the colour coordinates) are the caller's. Returns how many words from word 0
// the mode defines: 5 in modes 0 and 1, 4 in modes 2 and 3 (word 4 stays as it was), 2 in
// any other mode (nothing written here).
int TeachRowTail(uint16_t calcmode, uint16_t evalmode, uint16_t intensity, uint16_t row[5]);

// Converts one row from the old calculation mode's meaning to the new one's; true when
// the two modes are of different families and the row changed meaning.
//   plane (0, 1) -> space (2, 3): (w0, w1, w2, w3, w4) -> (w0, w1, w3, w2, 1)
//   space -> plane:               (w0, w1, w2, w3, w4) -> (w0, w1, w3, w2, w3)
bool ConvertTeachRow(uint16_t oldMode, uint16_t newMode, uint16_t row[5]);

}  // namespace velmora

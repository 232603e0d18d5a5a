/*
 * Computes default tolerances, row words and mode conversions from its arguments alone, so callers
 * must gather the modes first and store the resulting row themselves.
 */
#include "teach/teach_rules.h"

namespace velmora {

TeachTolerances DefaultTolerances(uint16_t evalmode) {
    switch (evalmode) {
        case 1:
            return {200, 200, 50, 200};  // BEST HIT
        case 2:
            return {40, 200, 50, 40};  // MIN DIST
        default:
            return {100, 100, 50, 100};
    }
}

int TeachRowTail(uint16_t calcmode, uint16_t evalmode, uint16_t intensity, uint16_t row[5]) {
    const TeachTolerances t = DefaultTolerances(evalmode);
    switch (calcmode) {
        case 0:
            row[2] = t.colour, row[3] = intensity, row[4] = t.intensity;
            return 5;
        case 1:
            row[2] = t.colour, row[3] = intensity, row[4] = t.m;
            return 5;
        case 2:
        case 3:
            row[2] = intensity, row[3] = t.sphere;
            return 4;
        default:
            return 2;
    }
}

bool ConvertTeachRow(uint16_t oldMode, uint16_t newMode, uint16_t row[5]) {
    const bool wasSpace = IsSpaceMode(oldMode), isSpace = IsSpaceMode(newMode);
    // Within one family the words keep their places; swapping them there would corrupt the row.
    if (wasSpace == isSpace) return false;
    // A plane row (10, 20, 100, 500, 50) becomes (10, 20, 500, 100, 1) and comes back as (10, 20,
    // 100, 500, 100): the old word 4 is not restored.
    const uint16_t w2 = row[2], w3 = row[3];
    row[2] = w3;
    row[3] = w2;
    row[4] = isSpace ? 1 : w3;
    return true;
}

}  // namespace velmora

// The sensor's parameter set as the program last read it from or sent to the sensor, and
// what the pages hold that differs from it, named as the operator knows it. Pure code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/param_layout.h"

namespace velmora {

// The sensor's set as last read in full or confirmed by its echoes, word by word. Before
// the first read it holds the pages' start values, so only what the operator changed
// counts as unsent.
extern uint16_t sensorSet[layout::kParamWords];

// Names the page values of `pages` that differ from `sensor`: the general words the pages
// show, by their page labels ("INTLIM"), then the teach-table rows whose teach values,
// group or hold differ ("Row 8 of the teach table", "Rows 0 to 3 and 8 of the teach
// table"), joined by commas and "and". Words no page shows (the spares) are not compared.
// Returns the number of items named; 0 (and an empty text) when nothing differs. `plural`
// (when not null) tells whether the items read as plural ("hold" rather than "holds").
int DescribeUnsentChanges(const uint16_t* pages, const uint16_t* sensor, char* out, size_t size,
                          bool* plural);

// "Row 4 of the teach table", "Rows 4, 9 and 11 of the teach table", "Rows 0 to 30 of the
// teach table" for the rows whose flag is set (31 flags); consecutive rows are given as a
// range. Returns the number of rows.
int DescribeTeachRows(const bool* rows, char* out, size_t size);

}  // namespace velmora

// The values the parameter pages can show for the general words that a ring, a switch or a
// slider or numeric of limited range holds. A value outside them cannot stand on the page:
// the ring keeps its previous item, the slider stops at its end, and the next SEND carries
// that instead. Pure code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/param_layout.h"

namespace velmora {

// The first general word of `words` (in block order) whose value the pages cannot show, or
// -1 when they can show every word. The trigger's external modes (2..5) exist only while
// external teach is OFF.
int FindUnshowableParaWord(const uint16_t words[layout::kParamWords]);

// What the control of `word` takes, given the rest of `words`, for a message: for example
// "0 (DC), 1 (AC), 2 (PULSE), 3 (OFF)" or "0 to 1000". Empty for a word the pages show
// whatever it holds.
void DescribeParaChoices(int word, const uint16_t words[layout::kParamWords], char* out,
                         size_t size);

}  // namespace velmora

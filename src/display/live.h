// The data page's displays for the frame just decoded, and the colour of that frame.
#pragma once

#include <cstdint>

namespace velmora {

extern int32_t rgbcolor;  // colour of the last frame, 0x00RRGGBB (each component = channel / 16)

// Copies the frame variables to the data page, the big colour-number and group windows
// (also while they are hidden) and the live R, G, B of the mean-value teach panel; paints
// the colour field; in evaluation mode COL5 sets the five output LEDs from the colour number.
void SetPanelData();
// Shows the raw channels of the last decoded frame, their spread (sets deltaraw) and the
// calibrated channels on the calibration page. Called after every frame of the live loop,
// whichever page is in front.
void SetPanelCalibData();

}  // namespace velmora

// The banner of the main panel: colour, logo picture, title and information lines.
#pragma once

#include "app/contact_file.h"

namespace velmora {

// The contact the banner shows: the administrator's Contact.cfg when it can be read, else
// the one in the program's directory, else the program's name alone.
ContactLines BannerContact();

// Draws the branding of edition 0..12 on the main panel; other editions draw nothing.
void ShowLogo(int edition);
// Each creates one text line on the main panel: grey on white, black on white, or white
// on the banner. The first argument is not used.
void ShowInfoText1(int unused, const char* text, int left, int top, int size);
void ShowInfoText2(int unused, const char* text, int left, int top, int size);
void ShowInfoText3(int unused, const char* text, int left, int top, int size);

}  // namespace velmora

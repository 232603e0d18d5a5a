// Resizable windows come back where the operator left them: each keeps its place in a file
// of its own in the program's folder, "<name>.cfg", written whole or not at all.
#pragma once

class QWidget;

namespace velmora {

// Puts the top-level `window` where the file `name`.cfg says (moved onto a screen if that
// place is off every screen now; left at its default place without a sound file), and keeps
// its place from now on: saved when the window is hidden and by SaveWindowPlaces. Call it
// once the program's folder is known.
void RememberWindowPlace(QWidget* window, const char* name);

// Saves the place of every remembered window that is shown (at the end of the program).
void SaveWindowPlaces();

}  // namespace velmora

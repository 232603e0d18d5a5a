// Callbacks of the program shell: the main panel's close box and the panels that ignore
// their events.
#pragma once

namespace velmora {

int CBF_MAINP(int panel, int event);
int CBF_PARAP1(int panel, int event);
int CBF_TTP(int panel, int event);
int CBF_DATAP(int panel, int event);
int CBF_INTERFACEP(int panel, int event);

}  // namespace velmora

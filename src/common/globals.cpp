// ---- shell globals ------------------------------------------------------------------------
#include "common/globals.h"

namespace velmora {

// These sizes are zero until InitAll sets them, so a loop bounded by one of them does nothing
// before that.
uint16_t anzpara;
uint16_t anzframe;
uint16_t anzdata;
uint16_t anzVec;
uint16_t anzOut;
uint16_t sync;

// A const at namespace scope is private to its file by default; the extern declarations in the
// header give these three external linkage, so that include must stay.
const int RAM = 1;
const int EEPROM = 2;
const int DATFILE = 3;
// Starts as 0, which is none of the three targets, until it is assigned.
uint16_t target;

int32_t mainpanel, parapanel1, parapanel2, ttpanel, datapanel, tapanel, interfacepanel, recpanel,
    calibpanel1, calibpanel2, graphpanel, teachpanel1, teachpanel2, colbigpanel, grpbigpanel,
    p3sidesview, passwordpanel;

char proj_dir[kPathSize];
char ipComboBoxFileName[kPathSize];
char conSettingsFileName[kPathSize];
char colorArrayStartupFileName[kPathSize];
char recFileName[kPathSize];
char paraFileName[kPathSize];

// Fifteen colours, three times over.
int32_t sicolarr[kColorCount] = {
    0xFF0000, 0x80FF00, 0x0000FF, 0x000000, 0xFF80C0, 0xFFFF00, 0x808000, 0x800080, 0x80FFFF,
    0xFF0080, 0x400080, 0xFF00FF, 0x008000, 0x408080, 0x800000, 0xFF0000, 0x80FF00, 0x0000FF,
    0x000000, 0xFF80C0, 0xFFFF00, 0x808000, 0x800080, 0x80FFFF, 0xFF0080, 0x400080, 0xFF00FF,
    0x008000, 0x408080, 0x800000, 0xFF0000, 0x80FF00, 0x0000FF, 0x000000, 0xFF80C0, 0xFFFF00,
    0x808000, 0x800080, 0x80FFFF, 0xFF0080, 0x400080, 0xFF00FF, 0x008000, 0x408080, 0x800000,
};

// Both ramps start as zeros and describe no diagonal until they are filled.
uint16_t xramp[4096];
uint16_t yramp[4096];

}  // namespace velmora

// Global state of the program shell: fixed sizes, transfer target, panel handles,
// file paths, the start-up colour table and the ramps of the colour plane's diagonal.
#pragma once

#include <cstdint>

// Everything the program keeps in globals lives in this namespace, never in the global one:
// a global variable named like a C library function (poll, sync, ...) would take that
// function's place for every library loaded into the process.
namespace velmora {

// Fixed sizes, set once by InitAll and never changed.
extern uint16_t anzpara;   // words in the parameter block pp (247)
extern uint16_t anzframe;  // words in a frame (18)
extern uint16_t anzdata;   // data words in a data frame (16)
extern uint16_t anzVec;    // colour vectors = teach-table rows (31)
extern uint16_t anzOut;    // digital outputs of the sensor (5)

extern uint16_t sync;  // sync word at the head of every request (85)

// Transfer targets of SEND and GET.
extern const int RAM;      // 1: the sensor's RAM
extern const int EEPROM;   // 2: the sensor's EEPROM
extern const int DATFILE;  // 3: a parameter file
extern uint16_t target;    // one of RAM, EEPROM, DATFILE

// Panel handles.
extern int32_t mainpanel, parapanel1, parapanel2, ttpanel, datapanel, tapanel, interfacepanel,
    recpanel, calibpanel1, calibpanel2, graphpanel, teachpanel1, teachpanel2, colbigpanel,
    grpbigpanel, p3sidesview, passwordpanel;

// The program's directory and the files in it (260 characters each).
inline constexpr int kPathSize = 260;
extern char proj_dir[kPathSize];
extern char ipComboBoxFileName[kPathSize];         // recent servers
extern char conSettingsFileName[kPathSize];        // connection settings
extern char colorArrayStartupFileName[kPathSize];  // start-up colours and row texts
extern char recFileName[kPathSize];                // default record file
extern char paraFileName[kPathSize];               // start directory of the parameter file

// Row indicator colours 0xRRGGBB; entries 0..30 are shown, 31..44 are carried along.
inline constexpr int kColorCount = 45;
extern int32_t sicolarr[kColorCount];

// Points of the diagonal x + y = 4095 of the colour plane.
extern uint16_t xramp[4096];
extern uint16_t yramp[4096];

}  // namespace velmora

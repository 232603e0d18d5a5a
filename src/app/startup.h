// Start-up and shutdown of the program.
#pragma once

namespace velmora {

// Loads the 17 panels, places the child panels, shows the first parameter tab and the
// data page and displays the main panel. Returns 0, or -1 when a panel cannot be loaded.
int LoadPanels();
// Sets the global state and performs the start-up steps (paths, ramps, logo, start-up
// colours and row texts, recent servers, connection settings, first connection attempt).
void InitAll();
// Disconnects from the TCP server if connected and discards the panels.
void Shutdown();
// The whole program: LoadPanels, InitAll, the event loop, Shutdown. Returns 0 or -1.
int RunVelmora();

// The program's directory is the executable's while it is writable, else the user's data
// folder (link/program_dir.h); a test may point it elsewhere before InitAll.
void SetProgramDirectory(const char* dir);

}  // namespace velmora

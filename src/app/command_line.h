// The window program's command line, looked at before anything of Qt starts: --help and a
// wrong command line are answered on the terminal, without a display to open a window on.
#pragma once

namespace velmora {

inline constexpr int kExitUsage = 3;  // a wrong command line, as for velmora-cli

// What the program's own options (--view FILE, --trace FILE, --help) and Qt's own options
// (-platform NAME, -style NAME, ...) leave to do. Returns -1 when the program is to run;
// else the exit status, after printing the usage (on stdout for --help, on stderr after a
// one-line error otherwise).
int CheckCommandLine(int argc, char** argv);

}  // namespace velmora

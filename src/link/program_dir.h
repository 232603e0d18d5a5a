// Where the program keeps its files: "ComSettings.cfg", "IPComboBox.cfg", "StartupFile.cfg",
// the service password and the default "RecordFile.dat". The window and velmora-cli find
// them the same way, so the command line uses the connection the window saved last.
//
// A program run from a folder it may write to (the build folder, a copied or portable
// program) keeps them beside its executable. An installed program's folder (/usr/bin) is
// not writable: it keeps them in the user's own data folder instead.
#pragma once

#include <QString>

namespace velmora {

// The user's data folder of the window program: the platform's application data folder of
// "Velmora", on Linux $XDG_DATA_HOME/Velmora (~/.local/share/Velmora by default). Named here
// rather than asked of the running application, whose name differs in velmora-cli.
QString PerUserProgramDirectory();

// True when this user may create and replace files in `dir`. Asks the system, so a
// read-only mount, the owner, the mode bits and access lists all count.
bool FolderIsWritable(const QString& dir);

// `programDir` while it is writable; else `perUserDir`, made with its missing parents when
// it is not there yet. When that cannot be made either, `programDir` stays: every save then
// says that it failed, as it would have anyway.
QString ChooseProgramDirectory(const QString& programDir, bool programDirWritable,
                               const QString& perUserDir);

// The choice for the running executable.
QString ProgramDirectory();

// The read-only files installed with the program (the logo): <prefix>/share/velmora for an
// executable in <prefix>/bin, wherever the prefix is.
QString InstalledDataDirectory();

}  // namespace velmora

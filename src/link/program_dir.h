// Where the program keeps its files: "ComSettings.cfg", "IPComboBox.cfg", "StartupFile.cfg",
// the service password and the default "RecordFile.dat". The window and velmora-cli find
// them the same way, so the command line uses the connection the window saved last.
//
// An installed program (its executable inside an installation prefix: /usr for the
// package, or the prefix it was built for) keeps them in the user's own data folder,
// whoever runs it: root may write to /usr/bin, and its files do not belong there. A program
// that is not installed (the build folder, a copied or portable program) keeps them beside
// its executable while it may write there, else in the user's data folder too.
#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The user's data folder of the window program: the platform's application data folder of
// "Velmora", on Linux $XDG_DATA_HOME/Velmora (~/.local/share/Velmora by default). Named here
// rather than asked of the running application, whose name differs in velmora-cli.
QString PerUserProgramDirectory();

// True when this user may create and replace files in `dir`. Asks the system, so a
// read-only mount, the owner, the mode bits and access lists all count.
bool FolderIsWritable(const QString& dir);

// The installation prefixes: /usr, where the package puts the programs, and the prefix
// this build installs to.
QStringList InstallPrefixes();

// True when the executable's folder `exeDir` lies inside one of `prefixes`, both taken with
// their links resolved. A prefix of "/" counts for none: every folder lies inside it.
bool IsInstalledProgram(const QString& exeDir, const QStringList& prefixes);

// `programDir` for a program that is not installed while that folder is writable; else
// `perUserDir`, made with its missing parents when it is not there yet. When that cannot be
// made either, `programDir` stays: every save then says that it failed, as it would have
// anyway.
QString ChooseProgramDirectory(const QString& programDir, bool installed, bool programDirWritable,
                               const QString& perUserDir);

// The choice for the running executable.
QString ProgramDirectory();

// The read-only files installed with the program (the logo): <prefix>/share/velmora for an
// executable in <prefix>/bin, wherever the prefix is.
QString InstalledDataDirectory();

}  // namespace velmora

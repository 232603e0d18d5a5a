// The service password that guards the offset calibration page.
//
// It is kept as a salted hash (service/password_store.h), never in the clear, in
// "ServicePassword.cfg": the administrator's in /etc/velmora when there is one there, else
// the one in the program's directory. Without either file the sensor's documented service
// password applies. A file that is there but cannot be used is no setting, and then no
// password is accepted until it is repaired or deleted: the setting never fails open.
#pragma once

#include <QString>

#include "app/system_folder.h"
#include "service/password_store.h"

namespace velmora {

inline constexpr int kServicePasswordMax = 20;  // characters the password entry takes
inline constexpr const char* kServicePasswordFile = "ServicePassword.cfg";

// The administrator's folder (app/system_folder.h) holds the administrator's setting.
// The administrator's setting file, and the one in the program's directory.
QString AdministratorPasswordFile();
QString OwnPasswordFile();

// True when the administrator's setting file is there, usable or not: it is then the one
// in force, and only the administrator can change it.
bool ServicePasswordByAdministrator();

// True when `entered` is the service password: exact, case-sensitive. An empty text never
// is, and nothing is while the setting in force cannot be used.
bool ServicePasswordMatches(const char* entered);

// One try at the pop-up: checked only once the wait after the last wrong one is over.
struct PasswordTry {
    enum Outcome { Right, Wrong, Wait, Unusable } outcome = Wrong;
    double wait = 0;  // Wait: seconds until a try is checked again
    QString file;     // Unusable: the setting file in force, and why it cannot be used
    QString why;
    bool byAdministrator = false;
};
PasswordTry TryServicePassword(const char* entered);

// The clock of the waits, monotonic seconds (events::timer); a test gives its own. nullptr
// restores it. Setting a clock also forgets the wrong tries so far.
void SetServicePasswordClock(double (*clock)());

// Replaces the service password in the program's directory with `password` under a fresh
// salt. Returns false, changing nothing, when CheckNewServicePassword refuses the text, the
// administrator's setting is in force or the file cannot be written.
bool SetServicePassword(const char* password);

}  // namespace velmora

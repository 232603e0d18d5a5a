// The service password setting in force, and the wait after a wrong try.
#include "app/password.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include "app/system_folder.h"
#include "common/globals.h"
#include "events/wait.h"
#include "service/password_wait.h"

namespace velmora {

namespace {

// What the sensor's documentation gives service staff until the password is changed.
constexpr const char* kDocumentedPassword = "quokka";

// Remaining waits are worked out from readings of this clock, so g_wait must not outlive a change
// of it.
double (*g_clock)() = events::timer;
PasswordWait g_wait;

struct InForce {
    PasswordSettingFile file;
    QString path;
    bool byAdministrator = false;
};

// Only a Missing administrator's file gives way to the program's own. An Unusable one stays in
// force, so damaging it does not bring the other setting back. With both missing, the state is
// Missing and the path is the own file's.
InForce inForce() {
    InForce f;
    f.path = AdministratorPasswordFile();
    f.file = ReadPasswordSettingFile(f.path);
    f.byAdministrator = f.file.state != PasswordSettingFile::Missing;
    if (!f.byAdministrator) {
        f.path = OwnPasswordFile();
        f.file = ReadPasswordSettingFile(f.path);
    }
    return f;
}

// Null and empty texts are turned away before the state is looked at.
bool matches(const PasswordSettingFile& f, const char* entered) {
    if (!entered || !entered[0]) return false;
    switch (f.state) {
        case PasswordSettingFile::Usable:
            return PasswordSettingMatches(f.setting, entered);
        case PasswordSettingFile::Missing:
            // Under a salt of the moment, so that this takes as long as a stored one.
            return PasswordSettingMatches(NewPasswordSetting(kDocumentedPassword), entered);
        case PasswordSettingFile::Unusable:
            break;
    }
    return false;
}

}  // namespace

QString AdministratorPasswordFile() {
    return QDir(AdministratorFolder()).filePath(QString::fromLatin1(kServicePasswordFile));
}

QString OwnPasswordFile() {
    return QDir(QString::fromLocal8Bit(proj_dir))
        .filePath(QString::fromLatin1(kServicePasswordFile));
}

bool ServicePasswordByAdministrator() {
    return ReadPasswordSettingFile(AdministratorPasswordFile()).state !=
           PasswordSettingFile::Missing;
}

// Neither asks for nor changes the wait in g_wait; TryServicePassword does both.
bool ServicePasswordMatches(const char* entered) { return matches(inForce().file, entered); }

// The setting is read once per try, so the outcome, path and reason all belong to the same
// reading. An unusable setting is reported ahead of a running wait, since waiting would not help.
PasswordTry TryServicePassword(const char* entered) {
    PasswordTry t;
    const InForce f = inForce();
    if (f.file.state == PasswordSettingFile::Unusable) {
        t.outcome = PasswordTry::Unusable;
        t.file = f.path;
        t.why = QString::fromStdString(f.file.why);
        t.byAdministrator = f.byAdministrator;
        return t;
    }
    // During the wait the text is not compared at all: even the right password gets Wait, and the
    // try does not lengthen the wait.
    const double wait = g_wait.remaining(g_clock());
    if (wait > 0) {
        t.outcome = PasswordTry::Wait;
        t.wait = wait;
        return t;
    }
    if (matches(f.file, entered)) {
        g_wait.right();
        t.outcome = PasswordTry::Right;
    } else {
        // From the end of the check, which takes a while itself.
        g_wait.wrong(g_clock());
        t.outcome = PasswordTry::Wrong;
    }
    return t;
}

// The old wait was measured on the old clock and would mean nothing on the new one, so it is
// replaced by a fresh one.
void SetServicePasswordClock(double (*clock)()) {
    g_clock = clock ? clock : events::timer;
    g_wait = PasswordWait();
}

bool SetServicePassword(const char* password) {
    // While the administrator's file is there, inForce ignores the own file, so a password written
    // to it would have no effect.
    if (ServicePasswordByAdministrator()) return false;
    return WritePasswordSettingFile(OwnPasswordFile(), password);
}

}  // namespace velmora

// ---- velmora-cli service-password: writing a service password setting file --------------
// For the administrator's /etc/velmora/ServicePassword.cfg above all, which the window
// cannot change. The new password comes from standard input, never from the command line
// where every user's process list would show it.
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QCommandLineParser>
#include <cstdio>
#include <cstring>

#include "cli_commands.h"
#include "cli_link.h"
#include "service/password_store.h"

namespace cli {

namespace {

// One line of standard input without its line end; false at its end or on an error.
bool readLine(QByteArray* line) {
    char buf[256];
    if (!std::fgets(buf, sizeof buf, stdin)) return false;
    size_t n = std::strlen(buf);
    while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) --n;
    *line = QByteArray(buf, qsizetype(n));
    std::memset(buf, 0, sizeof buf);
    return true;
}

// At a terminal: asked for without echo. The echo goes off before the prompt shows, so
// nothing typed after it is ever shown; nothing typed ahead is thrown away.
bool askQuietly(const char* prompt, QByteArray* line) {
    termios before{};
    const bool quiet = ::tcgetattr(STDIN_FILENO, &before) == 0;
    if (quiet) {
        termios silent = before;
        silent.c_lflag &= tcflag_t(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    const bool got = readLine(line);
    if (quiet) ::tcsetattr(STDIN_FILENO, TCSANOW, &before);
    std::fputs("\n", stderr);
    return got;
}

}  // namespace

int runServicePassword(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes a service password setting file: the new password, six lower-case letters\n"
        "(a to z), is read from standard input, one line (at a terminal it is asked for\n"
        "twice, without echo). The file holds a salted PBKDF2-SHA256 hash, never the\n"
        "password, and is made readable and writable by its owner only (0600).");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption fileOption(
        "file", "The setting file to write, e.g. /etc/velmora/ServicePassword.cfg.", "PATH");
    parser.addOption(fileOption);
    QStringList rest = args;
    rest.removeAt(1);  // the command
    if (!parser.parse(rest)) return fail(kExitBadInput, "service-password: " + parser.errorText());
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(0, text.indexOf('\n'), "Usage: velmora-cli service-password --file PATH");
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return kExitOk;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(kExitBadInput, QString("service-password: unexpected argument %1")
                                       .arg(parser.positionalArguments()[0]));
    const QString path = parser.value(fileOption);
    if (path.isEmpty())
        return fail(kExitBadInput, "service-password: --file PATH names the file to write");

    QByteArray password;
    if (::isatty(STDIN_FILENO)) {
        QByteArray again;
        if (!askQuietly("New service password: ", &password) || !askQuietly("Again: ", &again))
            return fail(kExitBadInput, "service-password: no password given");
        if (password != again)
            return fail(kExitBadInput,
                        "service-password: the two entries differ; nothing was written");
    } else if (!readLine(&password)) {
        return fail(kExitBadInput, "service-password: no password on standard input");
    }
    switch (velmora::CheckNewServicePassword(password.constData())) {
        case velmora::NewPasswordFault::None:
            break;
        case velmora::NewPasswordFault::TooShort:
            return fail(kExitBadInput,
                        "service-password: the password is too short; it must have six "
                        "lower-case letters (a to z). Nothing was written");
        case velmora::NewPasswordFault::TooLong:
            return fail(kExitBadInput,
                        "service-password: the password is too long; it must have six "
                        "lower-case letters (a to z). Nothing was written");
        case velmora::NewPasswordFault::OtherCharacters:
            return fail(kExitBadInput,
                        "service-password: the password holds other characters; it must have "
                        "six lower-case letters (a to z). Nothing was written");
    }
    QString why;
    if (!velmora::WritePasswordSettingFile(path, password.constData(), &why))
        return fail(kExitBadInput, QString("service-password: cannot write %1: %2").arg(path, why));
    password.fill('\0');
    say(QString("service-password: %1 written").arg(path));
    return kExitOk;
}

}  // namespace cli

// ---- velmora-cli: the options and --help every command shares ------------------------------
#include "cli_commands.h"

#include <QCommandLineParser>
#include <cstdio>

#include "cli_link.h"

namespace cli {

// Fills the caller's parser and checks the arguments. Returns -1 when the command may go on;
// otherwise the caller ends with the returned code, kExitOk after help or the result of fail. Help
// is handled before the positional arguments are counted, so --help works without a parameter
// file.
int parseCommand(QCommandLineParser& parser, const QStringList& args, const QString& command,
                 const QString& description, const char* file, const char* moreExitCodes) {
    parser.setApplicationDescription(description);
    if (file != nullptr) parser.addPositionalArgument(file, "The parameter file.");
    addLinkOptions(parser);
    const QCommandLineOption help = parser.addHelpOption();
    QStringList rest = args;
    // parse() skips the first entry as the program name, so only the command at index 1 goes; args
    // must hold both.
    rest.removeAt(1);  // the command
    if (!parser.parse(rest)) return fail(kExitBadInput, command + ": " + parser.errorText());
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // Replaces only Qt's usage line, up to its newline, so that it names the command.
        text.replace(0, text.indexOf('\n'),
                     QString("Usage: velmora-cli %1 [options]%2")
                         .arg(command, file != nullptr ? QString(" ") + file : QString()));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        std::fputs(
            "\nWithout --tcp or --serial the link the window saved in ComSettings.cfg is "
            "used.\nExit codes: 0 success, 1 the sensor differs, 2 no answer or a bad "
            "echo, 3 bad arguments or an unreadable file",
            stdout);
        // Continues the exit code sentence, so the text must come without its final full stop.
        if (moreExitCodes != nullptr) std::printf(",\n%s", moreExitCodes);
        std::fputs(".\n", stdout);
        return kExitOk;
    }
    const QStringList extra = parser.positionalArguments();
    if (file == nullptr && !extra.isEmpty())
        return fail(kExitBadInput, QString("%1: unexpected argument %2").arg(command, extra[0]));
    if (file != nullptr && extra.size() != 1)
        return fail(kExitBadInput, QString("%1: give one parameter file").arg(command));
    return -1;
}

}  // namespace cli

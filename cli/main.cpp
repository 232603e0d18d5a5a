// velmora-cli: the window's sensor work from a shell, for production lines and service.
#include <signal.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "cli_commands.h"
#include "cli_link.h"

namespace cli {

int parseCommand(QCommandLineParser& parser, const QStringList& args, const QString& command,
                 const QString& description, const char* file, const char* moreExitCodes) {
    parser.setApplicationDescription(description);
    if (file != nullptr) parser.addPositionalArgument(file, "The parameter file.");
    addLinkOptions(parser);
    const QCommandLineOption help = parser.addHelpOption();
    QStringList rest = args;
    rest.removeAt(1);  // the command
    if (!parser.parse(rest)) return fail(kExitBadInput, command + ": " + parser.errorText());
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(0, text.indexOf('\n'),
                     QString("Usage: velmora-cli %1 [options]%2")
                         .arg(command, file != nullptr ? QString(" ") + file : QString()));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        std::fputs(
            "\nWithout --tcp or --serial the link the window saved in ComSettings.cfg is "
            "used.\nExit codes: 0 success, 1 the sensor differs, 2 no answer or a bad "
            "echo, 3 bad arguments or an unreadable file",
            stdout);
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

namespace {

constexpr const char* kUsage =
    "Usage: velmora-cli COMMAND [options]\n"
    "The colour sensor's work from a shell.\n\n"
    "Commands:\n"
    "  identify   print the sensor's identification text\n"
    "  get        read the parameter set into a parameter file (--from ram|eeprom -o FILE)\n"
    "  send       write a parameter file to the sensor and read it back (--to ram|eeprom FILE)\n"
    "  verify     compare the sensor with a parameter file (FILE [--from ram|eeprom])\n"
    "  watch      print live measurements (--count N, --format tsv|csv, --out FILE,\n"
    "             --keep-going [--max-failures N])\n\n"
    "The link: --tcp HOST:PORT, or --serial DEVICE [--baud N], else the one the window saved\n"
    "(ComSettings.cfg beside the program, or in ~/.local/share/Velmora when the program's\n"
    "folder is not writable). --trace FILE appends every frame to FILE.\n"
    "velmora-cli COMMAND --help tells more about a command.\n";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("velmora-cli");
    QCoreApplication::setApplicationVersion("3.2");
    // A reader that goes away (head, a closed pipe) ends the program through a failed write.
    signal(SIGPIPE, SIG_IGN);

    const QStringList all = QCoreApplication::arguments();
    const QString command = all.size() > 1 ? all[1] : QString();
    if (command.isEmpty() || command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, command.isEmpty() ? stderr : stdout);
        return command.isEmpty() ? cli::kExitBadInput : cli::kExitOk;
    }
    if (command == "--version") {
        std::printf("velmora-cli 3.2\n");
        return cli::kExitOk;
    }
    QStringList args = all;  // program name, command, options
    if (command == "identify") return cli::runIdentify(args);
    if (command == "get") return cli::runGet(args);
    if (command == "send") return cli::runSend(args);
    if (command == "verify") return cli::runVerify(args);
    if (command == "watch") return cli::runWatch(args);
    return cli::fail(
        cli::kExitBadInput,
        QString("unknown command %1; velmora-cli --help lists the commands").arg(command));
}

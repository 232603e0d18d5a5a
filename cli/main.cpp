// velmora-cli: the window's sensor work from a shell, for production lines and service.
#include <signal.h>

#include <QCoreApplication>
#include <cstdio>

#include "cli_commands.h"
#include "cli_link.h"
#include "link/serial_transport.h"

namespace {

// Kept by hand beside the chain of comparisons in main: a new command needs an entry in both.
constexpr const char* kUsage =
    "Usage: velmora-cli COMMAND [options]\n"
    "The colour sensor's work from a shell.\n\n"
    "Commands:\n"
    "  identify   print the sensor's identification text\n"
    "  get        read the parameter set into a parameter file (--from ram|eeprom -o FILE)\n"
    "  send       write a parameter file to the sensor and read it back (--to ram|eeprom FILE)\n"
    "  verify     compare the sensor with a parameter file (FILE [--from ram|eeprom])\n"
    "  watch      print live measurements (--count N, --format tsv|csv, --out FILE,\n"
    "             --keep-going [--max-failures N])\n"
    "  publish    send every frame, the identity and the parameters to an MQTT broker\n"
    "             (--broker HOST:PORT [--topic PREFIX] [--qos 0|1] [--count N] ...)\n"
    "  ports      list the serial ports by number, with their devices and descriptions\n"
    "  service-password  write a service password setting file (--file PATH), the\n"
    "             password read from standard input\n\n"
    "The link: --tcp HOST:PORT, or --serial DEVICE|N [--baud N] (a device path, or a port\n"
    "number as ports lists them), else the one the window saved (ComSettings.cfg beside the\n"
    "program, or in ~/.local/share/Velmora when the program is installed or its folder is\n"
    "not writable).\n"
    "--trace FILE appends every frame to FILE.\n"
    "velmora-cli COMMAND --help tells more about a command.\n";

// Frees the serial line first, since nothing of the program runs after the default action. The
// signal is then raised again with that action restored, so the parent sees a program ended by the
// signal and not a normal exit: a shell reports 130 for SIGINT, 128 + 2. Just calling exit() here
// would hide this.
void releaseLineAndEnd(int sig) {
    comlink::ReleaseSerialLineNow();
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

int main(int argc, char** argv) {
    // Has to exist before QCoreApplication::arguments() is used below.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("velmora-cli");
    // The version also stands in the --version text below and in the program name that runPublish
    // gives the publisher; the three change together.
    QCoreApplication::setApplicationVersion("3.2");
    // A reader that goes away (head, a closed pipe) ends the program through a failed write.
    signal(SIGPIPE, SIG_IGN);
    // Ended by a signal (watch has its own ending), the program still leaves the serial line
    // free for the next opener.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, releaseLineAndEnd);

    const QStringList all = QCoreApplication::arguments();
    // An empty first argument counts as no command at all.
    const QString command = all.size() > 1 ? all[1] : QString();
    if (command.isEmpty() || command == "--help" || command == "-h" || command == "help") {
        // Help that was asked for goes to stdout with kExitOk, so it can be piped. A missing
        // command is a mistake: the same text goes to stderr with kExitBadInput, and a script
        // reading stdout gets nothing.
        std::fputs(kUsage, command.isEmpty() ? stderr : stdout);
        return command.isEmpty() ? cli::kExitBadInput : cli::kExitOk;
    }
    if (command == "--version") {
        std::printf("velmora-cli 3.2\n");
        return cli::kExitOk;
    }
    // At least two entries are certain here, because an empty command has returned above. The
    // commands rely on this when they remove entry 1.
    QStringList args = all;  // program name, command, options
    // Names are compared exactly, with case, and the command must come before its options:
    // "velmora-cli --tcp HOST:PORT watch" takes "--tcp" for the command and ends at the message
    // below.
    if (command == "identify") return cli::runIdentify(args);
    if (command == "get") return cli::runGet(args);
    if (command == "send") return cli::runSend(args);
    if (command == "verify") return cli::runVerify(args);
    if (command == "watch") return cli::runWatch(args);
    if (command == "publish") return cli::runPublish(args);
    if (command == "ports") return cli::runPorts(args);
    if (command == "service-password") return cli::runServicePassword(args);
    return cli::fail(
        cli::kExitBadInput,
        QString("unknown command %1; velmora-cli --help lists the commands").arg(command));
}

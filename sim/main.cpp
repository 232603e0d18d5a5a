// velmora-sim: a stand-in for the colour sensor on the far end of the link.
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "io/simulator.h"

namespace {

// Carries a signal into the event loop: the handler writes a byte to end 1, and a notifier on end
// 0 then quits the application.
int signalPipe[2] = {-1, -1};

// Only async-signal-safe calls are allowed here, which write() is and Qt's quit() is not.
void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &c, 1);
}

// An absent option succeeds and leaves out at its default, so a default may lie outside the range:
// the TCP port stays -1 for no server, while an explicit --tcp -1 is refused. Text that is not a
// number is refused as well, and out changes only on success.
bool intOption(const QCommandLineParser& p, const QString& name, int lo, int hi, int& out) {
    if (!p.isSet(name)) return true;
    bool ok = false;
    const int v = p.value(name).toInt(&ok);
    if (!ok || v < lo || v > hi) {
        std::fprintf(stderr, "velmora-sim: --%s wants a number in %d..%d\n", qPrintable(name), lo,
                     hi);
        return false;
    }
    out = v;
    return true;
}

}  // namespace

// Exits with 2 for a bad option value, 1 when the simulator cannot start, and otherwise with the
// event loop's result.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("velmora-sim");

    QCommandLineParser p;
    p.setApplicationDescription(
        "Behaves like the colour sensor on the far end of the link, over TCP and/or a "
        "pseudo-terminal. Its options, control commands and sensor model: man velmora-sim, "
        "and the README, /usr/share/doc/velmora/velmora-sim.md when installed (sim/README.md "
        "in the source).");
    p.addHelpOption();
    p.addOptions({
        {"tcp", "Serve TCP on <port> (0 picks a free port).", "port"},
        {"listen", "Address to listen on (default 127.0.0.1).", "address"},
        {"print-port", "Print the TCP port alone on the first line of stdout."},
        {"pty", "Create a pseudo-terminal and print its device path."},
        {"link", "Place a symlink to the pseudo-terminal at <path> (implies --pty).", "path"},
        {"pace", "Pace pseudo-terminal output at the sensor's baud rate (10 bits a byte)."},
        {"baud", "Start at baud-rate index <n> (0..4 = 9600..115200).", "n"},
        {"eeprom", "Keep the EEPROM in <file> (loaded if present, rewritten on writes).", "file"},
        {"id", "Identification text (at most 36 characters).", "text"},
        {"idle-gap", "Drop a partial request after <ms> without bytes (0: never).", "ms"},
        {"auto-rate", "Measurements per second of the automatic sending (default 10).", "hz"},
        {"control-port", "Accept control commands on TCP <port> (0 picks one).", "port"},
        {"stdin", "Accept control commands on stdin."},
        {{"c", "control"}, "Run control <command> at start-up (repeatable).", "command"},
        {"fault", "Add a fault rule at start-up (repeatable), e.g. \"drop 5 every 3\".", "rule"},
        {"colour", "Fixed target colour, reflectance per mille: R,G,B.", "r,g,b"},
        {"seed", "Noise seed.", "n"},
        {"frame-log", "Write every automatic frame sent to <file>, one line of words each.",
         "file"},
        {"request-log",
         "Write every complete request and the sensor's answer to <file>, one line each.", "file"},
    });
    // Ends the program itself on --help or an unknown option, before the simulator opens any file
    // or port.
    p.process(app);

    vsim::Options o;
    // Stops at the first bad value, so one message is printed. The 1..1000 limit on the rate keeps
    // the automatic period between 1000 ms and 1 ms.
    if (!intOption(p, "tcp", 0, 65535, o.tcpPort) || !intOption(p, "baud", 0, 4, o.baud) ||
        !intOption(p, "idle-gap", 0, 600000, o.idleGapMs) ||
        !intOption(p, "auto-rate", 1, 1000, o.autoRate) ||
        !intOption(p, "control-port", 0, 65535, o.controlPort))
        return 2;
    if (p.isSet("listen") && !o.listen.setAddress(p.value("listen"))) {
        std::fprintf(stderr, "velmora-sim: bad --listen address\n");
        return 2;
    }
    o.printPort = p.isSet("print-port");
    o.pty = p.isSet("pty") || p.isSet("link");
    o.ptyLink = p.value("link");
    o.pace = p.isSet("pace");
    o.eeprom = p.value("eeprom");
    o.id = p.value("id");
    o.controlStdin = p.isSet("stdin");
    o.frameLog = p.value("frame-log");
    o.requestLog = p.value("request-log");
    if (p.isSet("seed")) o.commands << "seed " + p.value("seed");
    // The control command takes spaces: 500,300,200 becomes "colour 500 300 200".
    if (p.isSet("colour")) o.commands << "colour " + QString(p.value("colour")).replace(',', ' ');
    // The order is fixed whatever the command line's order: seed, colour, fault rules, then
    // control commands, so a --control command can override the others. The first one refused
    // stops the start.
    o.commands << p.values("fault") << p.values("control");

    ::signal(SIGPIPE, SIG_IGN);
    // The handlers are installed only once the pipe exists, so onSignal() has a valid descriptor;
    // without a pipe the signals keep their previous action.
    if (::pipe(signalPipe) == 0) {
        ::signal(SIGINT, onSignal);
        ::signal(SIGTERM, onSignal);
        ::signal(SIGHUP, onSignal);
    }
    QSocketNotifier sigNote(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&sigNote, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    // Declared after app and so destroyed before it, as its timers and sockets need the
    // application object.
    vsim::Simulator sim(o);
    // Queued because the signal is emitted inside control(), before the reply text has been handed
    // to its channel. It also lets a quit among the start-up commands work: a direct quit() before
    // exec() would have no effect, while the queued one is handled once the loop runs.
    QObject::connect(&sim, &vsim::Simulator::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QString err;
    if (!sim.start(stdout, err)) {
        std::fprintf(stderr, "velmora-sim: %s\n", qPrintable(err));
        return 1;
    }
    return app.exec();
}

// ---- velmora-cli ports: the serial ports by number ----------------------------------------
#include <QCommandLineParser>
#include <cstdio>

#include "cli_commands.h"
#include "cli_link.h"
#include "link/serial_ports.h"

namespace cli {

namespace {

// A field of the table: a tab or a line end inside what the system says would shift the
// columns.
QString field(QString text) {
    // Works on the by-value copy and swaps each of the three characters for one space, so the
    // length stays the same: "A\tB\r\n" becomes "A B" followed by two spaces.
    for (QChar& ch : text)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            ch = QLatin1Char(' ');
    return text;
}

}  // namespace

// Options and stray arguments are dealt with before the system is asked for its ports, so bad
// input returns with no table begun on stdout.
int runPorts(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Lists the serial ports by the numbers that --serial N and the window's COM-PORT "
        "use (1 = first),\nwith their devices and what the system says about them: "
        "tab-separated, one port a line.");
    const QCommandLineOption help = parser.addHelpOption();
    QStringList rest = args;
    // parse() skips the first entry as the program name. With the command left in, it would count
    // as a positional argument and be refused further down. The list must hold at least two
    // entries, which main sees to.
    rest.removeAt(1);  // the command
    if (!parser.parse(rest)) return fail(kExitBadInput, "ports: " + parser.errorText());
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // Qt's help text begins with a usage line of its own, which lacks the command. The text up
        // to the first line end is exchanged, the option list below it stays.
        text.replace(0, text.indexOf('\n'), "Usage: velmora-cli ports");
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return kExitOk;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(kExitBadInput,
                    QString("ports: unexpected argument %1").arg(parser.positionalArguments()[0]));

    const QList<comlink::SerialPortFacts> ports = comlink::SerialPortList();
    std::fputs("PORT\tDEVICE\tDESCRIPTION\tMANUFACTURER\tSERIAL NUMBER\n", stdout);
    for (int i = 0; i < ports.size(); ++i) {
        const comlink::SerialPortFacts& p = ports[i];
        // ports[0] is printed as 1. The four texts go in with a single arg() call, so a
        // description that itself holds "%4" is not taken for a place to fill.
        const QString line = QString("%1\t%2\t%3\t%4\t%5\n")
                                 .arg(i + 1)
                                 .arg(field(p.device), field(p.description), field(p.manufacturer),
                                      field(p.serialNumber));
        std::fputs(line.toLocal8Bit().constData(), stdout);
    }
    // An empty list is no failure: the header line is out already and the exit code stays kExitOk.
    if (ports.isEmpty()) say("ports: the system lists no serial port");
    std::fflush(stdout);
    return kExitOk;
}

}  // namespace cli

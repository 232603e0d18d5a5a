// ---- velmora-cli: the link, its failures and the exit codes ---------------------------------
#include "cli_link.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/globals.h"
#include "common/regular_file.h"
#include "link/errors.h"
#include "link/link_exchange.h"
#include "link/link_name.h"
#include "link/link_open.h"
#include "link/program_dir.h"
#include "link/sensor_commands.h"
#include "link/serial_ports.h"
#include "link/serial_transport.h"
#include "link/settings_file.h"
#include "link/state.h"
#include "link/tcp_transport.h"
#include "link/trace.h"
#include "params/variables.h"
#include "protocol/frame.h"

namespace cli {

using namespace velmora;

namespace {

QString failure;  // the first failed exchange, empty while none has failed
// Borrowed, not copied: onProgress reads it during the transfer, after showTransferProgress has
// returned.
const char* progressWhat = nullptr;
// True while a progress line without its newline stands on the terminal; whoever prints next has
// to end that line first.
bool progressShown = false;

// Only the half and row orders use `word2`, as the number of the half or row: kReadRow with 12
// gives "read row 12". An order not listed still gets a word, so the message stays whole.
QString describeOrder(uint16_t ord, uint16_t word2) {
    switch (ord) {
        case frame::kWriteHalf:
            return QString("write half %1").arg(word2);
        case frame::kWriteRow:
            return QString("write row %1").arg(word2);
        case frame::kReadHalf:
            return QString("read half %1").arg(word2);
        case frame::kReadRow:
            return QString("read row %1").arg(word2);
        case frame::kDataFrame:
            return "data frame";
        case frame::kStoreEeprom:
            return "store in EEPROM";
        case frame::kIdentify:
            return "identification";
        case frame::kReadEeprom:
            return "read from EEPROM";
        default:
            return "order";
    }
}

// The failure reaction: the first failed exchange is what the command reports.
void noteFailedExchange() {
    // Later failures are dropped until forgetFailure or chooseLink clears the text, so a follow-up
    // error cannot hide the first cause.
    if (!failure.isEmpty()) return;
    // The order comes from the request still in szWriteBuf, so this has to run before the next
    // request is filled in.
    const uint16_t ord = frame::getWord(szWriteBuf, 1);
    QString how;
    // A lost link is tested first, because the byte counts below would otherwise pass it off as a
    // missing or incomplete answer.
    if (TcpLinkClosed()) {
        how = "the connection closed instead of an answer";
    } else if (serialDeviceGone()) {
        // From here on `bytesToRead` decides: above 0 bytes are still missing, below 0 too many
        // came, and at 0 the length was right but the content was not accepted.
        how = "the device went away instead of an answer";
    } else if (bytesToRead == frame::kBytes || (comprotocol == kProtocolSerial && dataSize == 0)) {
        how = "no answer";
    } else if (bytesToRead > 0) {
        // The two links count differently: with dataSize 10 and bytesToRead 4, TCP has received 10
        // - 4 = 6 bytes, while on a serial link dataSize itself is the number received.
        const int got = comprotocol == kProtocolTcp ? dataSize - bytesToRead : dataSize;
        how = QString("an incomplete answer (%1 of %2 bytes)").arg(got).arg(frame::kBytes);
    } else if (bytesToRead < 0) {
        how = QString("%1 bytes instead of %2").arg(dataSize).arg(frame::kBytes);
    } else if (ord == frame::kIdentify) {
        how = "an identification without text";  // the whole answer came, with no text in it
    } else {
        // Read orders are answered with data, the remaining ones with an echo of what was sent,
        // hence the two wordings.
        how = (ord == frame::kReadHalf || ord == frame::kReadRow) ? "a wrong answer" : "a bad echo";
    }
    failure = QString("%1 to order %2 (%3) from %4")
                  .arg(how)
                  .arg(ord)
                  .arg(describeOrder(ord, frame::getWord(szWriteBuf, 2)))
                  .arg(LinkName());
}

// Handed to OpenTcpLink by openLink. A disconnect and arriving data are passed on to the link
// code; other events are ignored.
int onTcpEvent(unsigned, int event, int, void*) {
    if (event == comlink::kTcpEventDisconnect)
        NoteServerHangUp();
    else if (event == comlink::kTcpEventDataReady)
        ReceiveTcpAnswer();
    return 0;
}

void onProgress(int done, int total) {
    // The carriage return without a newline makes each call overwrite the line before it.
    std::fprintf(stderr, "\r%s: %d of %d", progressWhat, done, total);
    std::fflush(stderr);
    progressShown = true;
}

// The link globals hold the index of a rate, not the rate itself. Returns -1 for a rate that none
// of the indexes 0 to 4 stands for, including the 0 that toInt gives for text.
int baudIndexOf(int rate) {
    for (uint16_t i = 0; i <= 4; ++i)
        if (comlink::baudRateOf(i) == rate) return i;
    return -1;
}

// The fallback of chooseLink when neither --tcp nor --serial is given. Both of its errors begin
// with the same words, so the user learns that an option would have done as well.
int useSettingsFile() {
    // Where the window keeps it: beside the program, or in the user's data folder when the
    // program is installed.
    const QString path = QDir(ProgramDirectory()).filePath("ComSettings.cfg");
    const QByteArray local = path.toLocal8Bit();
    ComSettings s;
    const ComSettingsFile read = ReadComSettingsFile(local.constData(), &s);
    const QString noLink = "no link given (--tcp HOST:PORT or --serial DEVICE) and " + path;
    // Tested before `ok`, since a bad line can be named by its number and expected content, which
    // says more than the general reason.
    if (read.badLine != 0)
        return fail(kExitBadInput, QString("%1 holds no %2 in line %3")
                                       .arg(noLink, SettingsLineContent(read.badLine))
                                       .arg(read.badLine));
    if (!read.ok)
        return fail(kExitBadInput,
                    QString("%1 cannot be read: %2")
                        .arg(noLink, QString::fromLocal8Bit(UnreadableReason(read.why).c_str())));
    // Emptied before the settings are applied, so that a path left from before cannot stand in for
    // the port number.
    comDevice[0] = '\0';
    UseComSettings(s);  // a device named by its path there replaces the port number
    portNum = DecimalValue(s.portText);
    return kExitOk;
}

}  // namespace

void say(const QString& text) {
    // Moves off an unfinished progress line before the message. This also takes the progress
    // callback out, so a transfer that goes on after a message shows no further counts.
    if (progressShown) endTransferProgress();
    std::fprintf(stderr, "velmora-cli: %s\n", text.toLocal8Bit().constData());
}

int fail(int code, const QString& text) {
    say(text);
    return code;
}

void addLinkOptions(QCommandLineParser& parser) {
    parser.addOption({"tcp", "Connect to the sensor's server at HOST:PORT.", "HOST:PORT"});
    parser.addOption({"serial",
                      "Use the serial device DEVICE (/dev/ttyUSB0), or port number N as the "
                      "window counts them (1 = first; velmora-cli ports lists them).",
                      "DEVICE|N"});
    parser.addOption({"baud",
                      "Baud rate of --serial: 9600, 19200, 38400, 57600 or 115200 (default 19200).",
                      "N", "19200"});
    parser.addOption({"trace", "Append every frame, time-out and disconnect to FILE.", "FILE"});
}

int chooseLink(const QCommandLineParser& parser) {
    // The window's fixed sizes and start values, as far as the exchanges use them.
    anzVec = kVectors;
    poll = 0;
    tcpcon = 0;
    failure.clear();
    // Installed before any link is opened, so that the first exchange is already covered.
    SetFailureReaction(noteFailedExchange);

    if (parser.isSet("tcp") && parser.isSet("serial"))
        return fail(kExitBadInput, "--tcp and --serial cannot go together");
    // Asks isSet and not the value, because --baud has a default and its value is never empty when
    // the option is left out.
    if (parser.isSet("baud") && !parser.isSet("serial"))
        return fail(kExitBadInput, "--baud goes with --serial");
    if (parser.isSet("tcp")) {
        const QString given = parser.value("tcp");
        // The last colon separates the port, so an IPv6 host in brackets works: "[::1]:5000"
        // splits into "[::1]" and 5000, and the brackets are then taken off.
        const int colon = given.lastIndexOf(':');
        QString host = given.left(colon);
        if (host.startsWith('[') && host.endsWith(']')) host = host.mid(1, host.size() - 2);
        bool ok = false;
        // Without a colon `ok` stays false and the test below rejects the text, as it does an
        // empty host or a port such as 0 or 70000.
        const int port = colon < 0 ? 0 : given.mid(colon + 1).toInt(&ok);
        if (colon <= 0 || host.isEmpty() || !ok || port < 1 || port > 65535)
            return fail(kExitBadInput,
                        QString("--tcp %1: give HOST:PORT with a port of 1..65535").arg(given));
        const QByteArray h = host.toLocal8Bit();
        // The comparison includes equality to leave room for the terminating zero, so snprintf
        // below never cuts the name short.
        if (h.size() >= int(sizeof ipBuf))
            return fail(kExitBadInput, "--tcp: the host name is too long");
        comprotocol = kProtocolTcp;
        std::snprintf(ipBuf, sizeof ipBuf, "%s", h.constData());
        portNum = port;
    } else if (parser.isSet("serial")) {
        const QString given = parser.value("serial");
        const QByteArray dev = given.toLocal8Bit();
        if (dev.isEmpty() || dev.size() >= int(sizeof comDevice))
            return fail(kExitBadInput, "--serial: give the device's path or the port number");
        // Digits only: a port number, mapped to a device as the window maps it. A device
        // in the working folder named by digits alone is reached as ./NAME.
        bool number = true;
        for (QChar ch : given) number = number && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        // Digits too large for an int make toInt return 0, so "99999999999" falls under the range
        // check below instead of wrapping to some valid port.
        const int port = number ? given.toInt() : 0;
        if (number && (port < 1 || port > comlink::kMaxPortNumber))
            return fail(kExitBadInput, QString("--serial %1: port numbers run from 1 to %2")
                                           .arg(given)
                                           .arg(comlink::kMaxPortNumber));
        bool ok = false;
        const int index = baudIndexOf(parser.value("baud").toInt(&ok));
        if (!ok || index < 0)
            return fail(kExitBadInput, QString("--baud %1: use 9600, 19200, 38400, 57600 or 115200")
                                           .arg(parser.value("baud")));
        comprotocol = kProtocolSerial;
        if (number) {
            comport = uint16_t(port);
            // The path has to be empty for the number to count, as a device named by its path
            // replaces it.
            comDevice[0] = '\0';
        } else {
            std::snprintf(comDevice, sizeof comDevice, "%s", dev.constData());
        }
        baudrate = uint16_t(index);
    } else {
        const int r = useSettingsFile();
        if (r != kExitOk) return r;
    }

    // Comes last, so a bad link option returns before the trace file is opened.
    if (parser.isSet("trace")) {
        const QByteArray path = parser.value("trace").toLocal8Bit();
        if (!OpenTrace(path.constData()))
            return fail(kExitBadInput, QString("--trace %1: %2")
                                           .arg(parser.value("trace"),
                                                QString::fromLocal8Bit(std::strerror(errno))));
    }
    return kExitOk;
}

int openLink() {
    // Both openers report failure by a negative code. Only TCP needs the event callback.
    const int16_t code = comprotocol == kProtocolTcp ? OpenTcpLink(onTcpEvent) : OpenSerialLink();
    if (code < 0) {
        say(QString("cannot open %1: %2").arg(LinkName(), QString::fromLatin1(szStatus)));
        // Why the device or the server would not open, and what to do: one more line.
        if (openFailureText[0] != '\0') say(QString::fromUtf8(openFailureText).replace('\n', ' '));
        return kExitNoAnswer;
    }
    return kExitOk;
}

bool serialDeviceGone() {
    // A TCP link gives false whatever the serial transport's state, so callers can ask without
    // checking the protocol.
    return comprotocol == kProtocolSerial && !comlink::serialTransport().isOpen();
}

bool exchangeFailed() { return !failure.isEmpty(); }
QString failureText() { return failure; }
// Without this, exchangeFailed would stay true after one failure and noteFailedExchange would skip
// the next. Fetch failureText first, as the text is gone afterwards.
void forgetFailure() { failure.clear(); }

void showTransferProgress(const char* what) {
    progressShown = false;
    // With stderr sent to a file or pipe no callback is installed, which keeps the carriage
    // returns out of it.
    if (!isatty(STDERR_FILENO)) return;
    progressWhat = what;
    SetTransferProgress(onProgress);
}

// May be called twice, as when say has already ended the line: the cleared flag keeps a second
// newline from being printed.
void endTransferProgress() {
    SetTransferProgress(nullptr);
    if (progressShown) std::fputc('\n', stderr);
    progressShown = false;
}

}  // namespace cli

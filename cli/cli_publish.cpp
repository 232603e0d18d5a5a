// ---- velmora-cli: publish, the live loop to the plant's MQTT broker -------------------------
#include <unistd.h>

#include <QCommandLineParser>
#include <cstring>
#include <string>

#include "cli_commands.h"
#include "cli_keep_going.h"
#include "cli_link.h"
#include "cli_live_loop.h"
#include "common/globals.h"
#include "link/ident_text.h"
#include "link/link_exchange.h"
#include "link/link_name.h"
#include "link/sensor_commands.h"
#include "link/state.h"
#include "params/block.h"
#include "params/variables.h"
#include "plant/broker_options.h"
#include "plant/publisher.h"
#include "recorder/record_append.h"

namespace cli {

using namespace velmora;

namespace {

constexpr int kStopMs = 5000;  // at the end: for the queue, "offline" and the acknowledgements
constexpr int kFirstTryMs = 5000;
// Ten million fits a size_t even of 32 bits, so the cast in brokerSettings loses nothing.
constexpr long long kQueueMax = 10000000;

// The broker's settings from the options; kExitOk, or kExitBadInput after saying why.
int brokerSettings(const QCommandLineParser& parser, plant::PublishSettings& s) {
    std::string why;
    s.cafile = parser.value("cafile").toStdString();
    // Tried here, before the link to the sensor is opened, so an unreadable file is said at once.
    if (!s.cafile.empty() && ::access(s.cafile.c_str(), R_OK) != 0)
        return fail(kExitBadInput,
                    QString("--cafile %1: %2").arg(parser.value("cafile"), std::strerror(errno)));
    if (!parser.isSet("broker"))
        return fail(kExitBadInput, "publish: give the broker with --broker HOST:PORT");
    // The third argument tells whether TLS is wanted, which decides the port when HOST stands
    // alone: 8883 with --cafile, 1883 without. That is why the cafile option is read before the
    // broker's address.
    if (!plant::ParseBrokerAddress(parser.value("broker").toStdString(), !s.cafile.empty(), s.host,
                                   s.port, why))
        return fail(kExitBadInput, QString("--broker %1").arg(QString::fromStdString(why)));
    const QString qos = parser.value("qos");
    // Compared as text, so "01" or "+1" is refused too and the toInt() below cannot fail.
    if (qos != "0" && qos != "1")
        return fail(kExitBadInput, QString("--qos %1: use 0 or 1").arg(qos));
    s.qos = qos.toInt();
    bool ok = false;
    // toLongLong() clears ok for text that is no number and for one too large for the type. The
    // range test then refuses 0 and 10000001, while 10000000 still passes.
    const long long queue = parser.value("queue").toLongLong(&ok);
    if (!ok || queue < 1 || queue > kQueueMax)
        return fail(kExitBadInput, QString("--queue %1: give a number of frames from 1 to %2")
                                       .arg(parser.value("queue"))
                                       .arg(kQueueMax));
    s.queueFrames = size_t(queue);
    // The two flags differ when just one of the options is given. With neither, user and password
    // keep the values that PublishSettings starts with.
    if (parser.isSet("user") != parser.isSet("password-file"))
        return fail(kExitBadInput, "--user and --password-file go together");
    if (parser.isSet("user")) {
        s.user = parser.value("user").toStdString();
        if (!plant::ReadPasswordFile(parser.value("password-file").toStdString(), s.password, why))
            return fail(kExitBadInput, QString::fromStdString(why));
    }
    return kExitOk;
}

// Must run before parseCommand, which parses against these options. The defaults "0" and "100000"
// are handed to the parser as text, so a value left out passes through the same checks in
// brokerSettings as one typed in. Their help texts repeat them and have to change along with them.
void addPublishOptions(QCommandLineParser& parser) {
    parser.addOption({"broker",
                      "The plant's MQTT broker (port 1883 when left out, 8883 with --cafile).",
                      "HOST:PORT"});
    parser.addOption({"name",
                      "The sensor's name in the default topic prefix (default: its "
                      "identification text, each run of characters other than letters, "
                      "digits, '.', '_' and '-' made one '-').",
                      "NAME"});
    parser.addOption({"topic",
                      "The topic prefix (default velmora/NAME): PREFIX/frame, "
                      "PREFIX/status, PREFIX/identity, PREFIX/parameters.",
                      "PREFIX"});
    parser.addOption({"qos", "QoS of the frames, 0 (default) or 1.", "0|1", "0"});
    parser.addOption({"queue",
                      "With --qos 1: frames held while the broker is away (default 100000); "
                      "past it the oldest are dropped and counted.",
                      "N", "100000"});
    parser.addOption({"user", "The user name at the broker.", "NAME"});
    parser.addOption({"password-file",
                      "The password at the broker, the first line of FILE; the file must be "
                      "its owner's alone (chmod 600).",
                      "FILE"});
    parser.addOption(
        {"cafile", "TLS: check the broker's certificate against the CA in FILE.", "FILE"});
    parser.addOption({"count", "Stop after N frames (default: until Ctrl-C or SIGTERM).", "N"});
    parser.addOption({"max-failures",
                      QString("Give up after N failures of the sensor's link in a row "
                              "(default %1).")
                          .arg(kDefaultMaxFailures),
                      "N"});
}

// What publish says first of the sensor: its identification text and its RAM parameter set.
int readSensorAtStart(char ident[kIdentBytes + 1], uint16_t words[kParaBlockWords]) {
    // Comes first because the formatting below takes its bytes from the global `version`. A sensor
    // that does not answer ends publish here, before the broker is contacted.
    if (!IdentifySensor()) return fail(kExitNoAnswer, failureText());
    FormatIdentification(reinterpret_cast<const unsigned char*>(version), kIdentBytes, ident);
    // The memory to read is chosen through this global, not by an argument, so it has to be set
    // before readSensorParameters. It stays at RAM afterwards.
    target = uint16_t(RAM);
    return readSensorParameters(words, "reading RAM");
}

// The live loop, every frame published, until Ctrl-C, SIGTERM, `count` frames (-1: no end)
// or too many failures in a row. Returns the frames published.
long long publishFrames(plant::Publisher& publisher, LiveLoop& loop, long long count) {
    FlushIfSerial();
    long long frames = 0;
    // Only published frames count towards the limit: with count 3, a run of frame, failure, frame,
    // frame takes four turns. A count of 0 would end before the first turn, and -1 leaves just the
    // other endings.
    while (!interrupted() && (count < 0 || frames < count)) {
        const Turn turn = loop.next();
        if (turn == Turn::Interrupted) break;
        if (turn == Turn::Frame) {
            // next() returns only the kind of turn. The measurement itself lies in shared state,
            // so it has to be published before the following turn reads a new one.
            publisher.publishFrame(CurrentRecordValues(), dataGroup, dataTrigger, plant::NowMs());
            ++frames;
        }
        // Asked before the rest, so the last failure ends the loop without another wait.
        if (loop.givingUp()) break;
        // After NoLink the attempt to open the link has already paused; resting as well would
        // delay the next attempt.
        if (turn != Turn::NoLink) loop.rest();
    }
    return frames;
}

}  // namespace

// Goes from the cheap checks to the outside world: options first, then the link, then one reading
// of the sensor, and only then the broker. A wrong option or a silent sensor therefore ends the
// command before anything is published. From the start of the publisher on, trouble with the
// broker no longer stops the measurement.
int runPublish(const QStringList& args) {
    QCommandLineParser parser;
    addPublishOptions(parser);
    int r = parseCommand(
        parser, args, "publish",
        "Reads the sensor's identification and RAM parameter set, then runs the live loop "
        "as watch --keep-going does and publishes every frame to the plant's MQTT broker as "
        "JSON. Publishes only: nothing received from the broker reaches the sensor. A broker "
        "that is away, refuses the login or fails the TLS check is one line on stderr; the "
        "measurement goes on, and the connection is tried again (0.5 s, doubling to 10 s).",
        nullptr,
        "4 ended by --count, Ctrl-C or SIGTERM, but failures of the sensor's link cost "
        "frames on the way (ended by --max-failures, it is 2); frames the broker missed "
        "do not change the exit code, they are counted on stderr and in PREFIX/status");
    // A negative result means go on. Zero or more is an exit code, so the command is already done,
    // for instance after --help.
    if (r >= 0) return r;
    plant::PublishSettings settings;
    long long maxFailures = 0, count = 0;
    // The chain stops at the first step that fails and leaves its code in r, so one message is
    // said and that code returned.
    if ((r = brokerSettings(parser, settings)) != kExitOk ||
        (r = maxFailuresOption(parser, maxFailures)) != kExitOk ||
        (r = countOption(parser, count)) != kExitOk)
        return r;
    if ((r = chooseLink(parser)) != kExitOk || (r = openLink()) != kExitOk) return r;

    char ident[kIdentBytes + 1];
    uint16_t words[kParaBlockWords];
    if ((r = readSensorAtStart(ident, words)) != kExitOk) return r;

    const std::string name =
        plant::TopicName(parser.isSet("name") ? parser.value("name").toStdString() : ident);
    // A --topic is used as typed, without TopicName; --name then has no effect on the prefix.
    settings.prefix =
        parser.isSet("topic") ? parser.value("topic").toStdString() : "velmora/" + name;
    settings.program = "velmora-cli 3.2";
    settings.link = LinkName().toStdString();
    catchInterrupt();  // from here on an end says "offline"
    plant::Publisher publisher(settings,
                               [](const std::string& line) { say(QString::fromStdString(line)); });
    if (!publisher.start()) return kExitBadInput;
    // The first frames find the broker there when it is; one that is not is said, and the
    // measurement starts all the same.
    publisher.waitForFirstTry(kFirstTryMs);
    // Identity and parameters go out ahead of the frames, from the one reading made above. They
    // are not read again during the loop, so they show the sensor as it was at the start.
    publisher.publishIdentity(ident);
    publisher.publishParameters(words, kParaBlockWords, "RAM");
    // The first argument is watch's --keep-going, fixed to true here. This is why publishFrames
    // has no branch for a failed turn: it just goes on until givingUp() says otherwise.
    LiveLoop loop(true, maxFailures);
    const long long frames = publishFrames(publisher, loop, count);
    // Stopped before the summary is made, so the dropped count below also takes in what happens
    // while the queue is being emptied.
    publisher.stop(kStopMs);
    say(QString("publish: %1 frames to %2 on %3/frame, %4 dropped")
            .arg(frames)
            .arg(QString::fromStdString(publisher.brokerName()),
                 QString::fromStdString(settings.prefix))
            .arg(publisher.dropped()));
    // Turns the way the loop ended into the exit code: 2 when --max-failures ended it, 4 when
    // failures cost frames on the way.
    return loop.finish("publish", frames);
}

}  // namespace cli

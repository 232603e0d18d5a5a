// ---- velmora-cli: identify, get, send and verify ---------------------------------------------
#include <unistd.h>

#include <QCommandLineParser>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli_commands.h"
#include "cli_link.h"
#include "common/globals.h"
#include "common/regular_file.h"
#include "link/ident_text.h"
#include "link/sensor_commands.h"
#include "link/state.h"
#include "params/block.h"
#include "params/param_file_format.h"
#include "params/param_names.h"
#include "params/variables.h"

namespace cli {

using namespace velmora;

namespace {

// --from / --to: the sensor's RAM (default) or EEPROM. kExitOk, or kExitBadInput after
// saying why.
int chooseTarget(const QCommandLineParser& parser, const char* option) {
    // Lowered, so "EEPROM" works too, while the error below quotes the text as typed. When the
    // option is left out, the parser's default "ram" arrives here.
    const QString v = parser.value(option).toLower();
    if (v == "ram") {
        // `target` is a global that the parameter transfers work on, so each command chooses it
        // before it opens the link.
        target = uint16_t(RAM);
        return kExitOk;
    }
    if (v == "eeprom") {
        target = uint16_t(EEPROM);
        return kExitOk;
    }
    return fail(kExitBadInput,
                QString("--%1 %2: use ram or eeprom").arg(option, parser.value(option)));
}

const char* targetName() { return target == EEPROM ? "EEPROM" : "RAM"; }

QString faultText(const ParaFileResult& r) {
    switch (r.fault) {
        case ParaFileFault::TooFew:
            return QString("line %1: the file ends after %2 of the %3 numbers")
                .arg(r.line)
                .arg(r.count)
                .arg(kParaFileWords);
        case ParaFileFault::TooMany:
            return QString("line %1: more than %2 numbers").arg(r.line).arg(kParaFileWords);
        case ParaFileFault::NotANumber:
            return QString("line %1: no number").arg(r.line);
        case ParaFileFault::Negative:
            return QString("line %1: a negative number").arg(r.line);
        case ParaFileFault::TooLarge:
            return QString("line %1: a number above 65535").arg(r.line);
        case ParaFileFault::None:
            break;
    }
    return QString();
}

// Reads a parameter file of exactly 247 numbers into `words`; says why not otherwise.
int readParaFile(const QString& path, uint16_t words[kParaFileWords]) {
    // Opened without waiting: a FIFO given as the file would hold the command for good.
    const QByteArray local = QFile::encodeName(path);
    std::string why;
    const int fd = OpenRegularFile(local.constData(), why);
    if (fd < 0) {
        const std::string reason = UnreadableReason(why);
        // These comparisons depend on the exact wording that UnreadableReason returns. If it
        // changes there, the folder and the special file fall through to the general message
        // below.
        if (reason == "it is a folder")
            return fail(kExitBadInput, QString("%1: a folder, not a parameter file").arg(path));
        if (reason == "it is no regular file")
            return fail(kExitBadInput,
                        QString("%1: no regular file, not a parameter file").arg(path));
        return fail(kExitBadInput,
                    QString("%1: %2").arg(path, QString::fromLocal8Bit(why.c_str())));
    }
    // One parser takes all the chunks, because a number may begin in one chunk and end in the
    // next.
    ParaFileParser parser;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal that interrupts the read is no error; the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept before the close, which may overwrite errno.
            const int error = errno;
            ::close(fd);
            return fail(kExitBadInput,
                        QString("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
        }
        // Ends at the end of the file or as soon as the parser wants no more, so the rest of an
        // oversized file is not read. In both cases finish gives the verdict.
        if (n == 0 || !parser.feed(chunk, size_t(n))) break;
    }
    ::close(fd);
    const ParaFileResult r = parser.finish(words);
    if (r.fault != ParaFileFault::None)
        return fail(kExitBadInput, QString("%1: %2").arg(path, faultText(r)));
    return kExitOk;
}

// Writes the parameter file in the window's format, whole or not at all.
int writeParaFile(const QString& path, const uint16_t words[kParaFileWords]) {
    // Holds exactly the bytes of the file and is written by its size, not up to a terminating
    // zero. Being static, it is shared by all calls.
    static char bytes[kParaFileBytes];
    FormatParaFile(words, bytes);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failure
    // leaves an existing file as it was.
    QSaveFile f(path);
    // Cleared so that a value found after a failure stems from the steps below. If it is still 0,
    // Qt's own error text is used.
    errno = 0;
    // The chain stops at the first step that fails, so commit is reached only when every byte has
    // been written and flushed.
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(bytes, qint64(sizeof bytes)) != qint64(sizeof bytes) || !f.flush() || !f.commit()) {
        const QString reason =
            errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : f.errorString();
        return fail(kExitBadInput, QString("%1 cannot be written: %2").arg(path, reason));
    }
    return kExitOk;
}

// Reads the whole parameter set of `target` over the open link into `words`.
int readParameters(uint16_t words[kParaBlockWords], const char* progress) {
    showTransferProgress(progress);
    const bool complete = ReadParameterSet();
    // Ended before the result is looked at, so the progress line is closed on success and failure
    // alike.
    endTransferProgress();
    // A noted failure counts even if the transfer reports completion, so a set with a failed
    // exchange in it never reaches the caller.
    if (!complete || exchangeFailed()) return fail(kExitNoAnswer, failureText());
    CopyVarsToPP();  // pp held the answers on their way; the variables hold the set
    // The caller gets its own copy, as `pp` is a shared global that the next transfer overwrites.
    std::memcpy(words, pp, sizeof(uint16_t) * kParaBlockWords);
    return kExitOk;
}

// Opens the link and reads the whole parameter set of `target` into `words`.
int readSensor(uint16_t words[kParaBlockWords], const char* progress) {
    // openLink has already said why it failed, so its code is only passed on.
    const int r = openLink();
    return r != kExitOk ? r : readParameters(words, progress);
}

// Prints every word that differs, by name, on stdout; returns how many differ.
int printDifferences(const uint16_t expected[], const uint16_t actual[], const char* expectedName,
                     const char* actualName) {
    // Both arrays need kParaBlockWords entries. Each difference is one line with tabs between its
    // fields, such as "word 12", the name, "file 5" and "sensor 7", which scripts can split.
    int n = 0;
    for (int w = 0; w < kParaBlockWords; ++w) {
        if (expected[w] == actual[w]) continue;
        char name[96];
        DescribeParaWord(w, name, sizeof name);
        std::printf("word %d\t%s\t%s %u\t%s %u\n", w, name, expectedName, unsigned(expected[w]),
                    actualName, unsigned(actual[w]));
        ++n;
    }
    // Pushes the list out before the caller's closing line goes to stderr; with stdout in a pipe
    // the two could otherwise appear in the wrong order.
    std::fflush(stdout);
    return n;
}

}  // namespace

// Opens the local helper to other commands. The link has to be open and `target` chosen
// beforehand, and `words` needs room for kParaBlockWords entries.
int readSensorParameters(uint16_t* words, const char* progress) {
    return readParameters(words, progress);
}

int runIdentify(const QStringList& args) {
    QCommandLineParser parser;
    int r = parseCommand(parser, args, "identify", "Prints the sensor's identification text.");
    // parseCommand gives -1 to go on, so any code from 0 up, the 0 after --help included, ends the
    // command here. The other commands follow the same rule.
    if (r >= 0) return r;
    if ((r = chooseLink(parser)) != kExitOk) return r;
    if ((r = openLink()) != kExitOk) return r;
    if (!IdentifySensor()) return fail(kExitNoAnswer, failureText());
    // One byte more than the identification, for the terminating zero.
    char text[kIdentBytes + 1];
    FormatIdentification(reinterpret_cast<const unsigned char*>(version), kIdentBytes, text);
    std::printf("%s\n", text);
    return kExitOk;
}

int runGet(const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({"from", "Read the sensor's ram (default) or eeprom.", "ram|eeprom", "ram"});
    parser.addOption({{"o", "output"}, "Write the parameter file FILE.", "FILE"});
    int r = parseCommand(parser, args, "get",
                         "Reads the whole parameter set and writes it as a parameter file.");
    if (r >= 0) return r;
    if ((r = chooseTarget(parser, "from")) != kExitOk) return r;
    // Checked before the link is opened, so a forgotten -o does not cost a whole transfer.
    if (!parser.isSet("output")) return fail(kExitBadInput, "get: give the file with -o FILE");
    if ((r = chooseLink(parser)) != kExitOk) return r;
    uint16_t words[kParaBlockWords];
    if ((r = readSensor(words, target == EEPROM ? "reading EEPROM" : "reading RAM")) != kExitOk)
        return r;
    // Reached only with a complete set, so a failed read never touches the output file. The array
    // is sized by kParaBlockWords but taken as kParaFileWords words; the two counts have to stay
    // equal.
    return writeParaFile(parser.value("output"), words);
}

int runSend(const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({"to", "Write to the sensor's ram (default) or eeprom.", "ram|eeprom", "ram"});
    int r =
        parseCommand(parser, args, "send",
                     "Writes a parameter file to the sensor, reads it back and compares.", "FILE");
    if (r >= 0) return r;
    if ((r = chooseTarget(parser, "to")) != kExitOk) return r;
    const QStringList files = parser.positionalArguments();
    uint16_t fileWords[kParaFileWords];
    // The file is checked in full before the link is even chosen, so a faulty one never leads to a
    // partly written sensor. `files[0]` exists because parseCommand insists on exactly one file.
    if ((r = readParaFile(files[0], fileWords)) != kExitOk) return r;
    if ((r = chooseLink(parser)) != kExitOk) return r;

    // The window's way from a file to the sensor: file to variables, variables to pp.
    std::memcpy(pp, fileWords, sizeof fileWords);
    CopyFileParatoVars();
    CopyVarsToPP();
    uint16_t sent[kParaBlockWords];
    // Copied now because reading back reuses `pp`. Taken after the trip through the variables, it
    // is the set handed to the transfer, which is what the comparison needs.
    std::memcpy(sent, pp, sizeof sent);

    if ((r = openLink()) != kExitOk) return r;
    showTransferProgress(target == EEPROM ? "writing EEPROM" : "writing RAM");
    WriteParameterSet();
    endTransferProgress();
    // WriteParameterSet's outcome is read from the global `comecho`, where 0 means failure, and
    // from the failure noted on the way.
    if (comecho == 0 || exchangeFailed()) return fail(kExitNoAnswer, failureText());

    uint16_t back[kParaBlockWords];
    // Uses readParameters and not readSensor, since the link is already open. `target` is
    // unchanged, so the same memory that was written is read.
    if ((r = readParameters(back, "reading back")) != kExitOk) return r;
    const int n = printDifferences(sent, back, "sent", "read back");
    // The transfer itself worked here, so the code is kExitDiffer and not kExitNoAnswer; a script
    // can tell the two apart.
    if (n > 0)
        return fail(kExitDiffer, QString("send: %1 of %2 parameters read back from the sensor's "
                                         "%3 differ from what was sent")
                                     .arg(n)
                                     .arg(kParaBlockWords)
                                     .arg(targetName()));
    std::printf("%d parameters sent to the sensor's %s and read back unchanged\n", kParaBlockWords,
                targetName());
    return kExitOk;
}

// Changes nothing on the sensor. Unlike runSend, it compares the file's words as they were read,
// without passing them through the variables.
int runVerify(const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({"from", "Read the sensor's ram (default) or eeprom.", "ram|eeprom", "ram"});
    int r = parseCommand(parser, args, "verify",
                         "Reads the sensor and compares it with a parameter file, word by word.",
                         "FILE");
    if (r >= 0) return r;
    if ((r = chooseTarget(parser, "from")) != kExitOk) return r;
    const QStringList files = parser.positionalArguments();
    uint16_t fileWords[kParaFileWords];
    if ((r = readParaFile(files[0], fileWords)) != kExitOk) return r;
    if ((r = chooseLink(parser)) != kExitOk) return r;
    uint16_t words[kParaBlockWords];
    if ((r = readSensor(words, "reading")) != kExitOk) return r;
    // The file is the expected side, so each line shows its value first and the sensor's second.
    const int n = printDifferences(fileWords, words, "file", "sensor");
    if (n > 0)
        return fail(kExitDiffer, QString("verify: %1 of %2 parameters of the sensor's %3 differ "
                                         "from %4")
                                     .arg(n)
                                     .arg(kParaBlockWords)
                                     .arg(targetName(), files[0]));
    std::printf("the sensor's %s matches %s (%d parameters)\n", targetName(),
                files[0].toLocal8Bit().constData(), kParaBlockWords);
    return kExitOk;
}

}  // namespace cli

// velmora-cli's link: choosing it from the options or "ComSettings.cfg", opening it, and
// what failed when an exchange fails. Exit codes and the one line on stderr.
#pragma once

#include <QCommandLineParser>
#include <QString>

namespace cli {

enum Exit : int {
    kExitOk = 0,
    kExitDiffer = 1,    // the sensor answered, but it differs from the file
    kExitNoAnswer = 2,  // no answer, a rejected answer or a bad echo, no connection
    kExitBadInput = 3,  // bad arguments or an unreadable file
    kExitMissed = 4,    // watch --keep-going ended as asked, but frames went missing on the way
};

// Prints "velmora-cli: TEXT" on stderr.
void say(const QString& text);
// Says `text` and returns `code`.
int fail(int code, const QString& text);

// The options every command takes: --tcp, --serial, --baud, --trace.
void addLinkOptions(QCommandLineParser& parser);

// Sets the link globals from the options, or from "ComSettings.cfg" beside the program,
// opens the trace when asked and installs the failure reaction. On a bad option or
// settings file returns kExitBadInput after saying why; else kExitOk.
int chooseLink(const QCommandLineParser& parser);
// Opens the chosen link. kExitOk, or kExitNoAnswer after saying why.
int openLink();

// True while the link is serial and its device is closed: it went away since it was opened.
bool serialDeviceGone();

// True once an exchange has failed since the link was chosen; the text says which one and
// how ("no answer to order 4 (read row 12) from tcp 127.0.0.1:5000").
bool exchangeFailed();
QString failureText();
// Forgets the failed exchange, so that the next one that fails is noted again.
void forgetFailure();

// Shows "WHAT: N of M" on stderr while a parameter transfer runs, when stderr is a
// terminal; `what` must outlive the transfer.
void showTransferProgress(const char* what);
void endTransferProgress();

}  // namespace cli

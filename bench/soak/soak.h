// The fault soak: the program's own exchange routines on the real panels (the live loop's
// data exchange, the echo-tested parameter write, the parameter read, the identification
// with its read) against velmora-sim as a separate process, while the simulator spoils
// answers at random, by a fixed seed. Every fault must get the program's reaction to it,
// every good exchange must succeed whole, also right after a fault, and the program's
// memory must stay flat.
//
// Slow faults cost a wait of about 3 s each (the program's answer limit); how often they
// come is set here, and their timing is the simulator's (its delays), never the program's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "recording_soak.h"

namespace soak {

// What the simulator does to one answer (or to the link, for Disconnect).
enum Kind : int {
    None,        // nothing: the exchange must succeed
    Silence,     // no answer at all                                     slow
    LateUnder,   // the answer comes just before the limit: succeeds    slow
    LateOver,    // the answer comes just after the limit               slow
    Cut35,       // 35 of the 36 bytes                                  slow
    Disconnect,  // the link goes (between or during exchanges), then TRY TO CONNECT  slow
    Split,       // the answer in pieces, a few ms apart: succeeds
    Corrupt,     // one byte of the echo / read answer / data header changed
    Extra1,      // 37 bytes
    ExtraN,      // 2..40 bytes behind the answer
    kKinds
};
const char* kindName(int kind);
bool isSlow(int kind);

// What the program showed after an operation.
enum Reaction : int { Ok, Timeout, LinkClosed, Rejected, Other, kReactions };
const char* reactionName(int reaction);

struct Options {
    long exchanges = 100000;  // per link, counted by the simulator
    uint64_t seed = 1;
    bool tcp = true;
    bool pty = true;
    bool pace = false;        // pseudo-terminal paced at the baud rate
    int faultEvery = 20;      // one fast fault per this many operations, on average
    int slowEvery = 400;      // one slow fault per this many operations, on average
    int slowMax = -1;         // at most this many of each slow kind per link; -1: no cap
    int lateUnderMs = 2850;   // the simulator's delay of a late answer under the 3.0 s limit
    int lateOverMs = 3200;    // ... and over it
    bool requireAll = false;  // a fault kind that never came up is a failure
    long rssGrowthKb =
        32 * 1024;      // most the resident set may grow after the warm-up; <0: unchecked
    long warmUp = 0;    // exchanges before the memory reference; 0: 2 % of the run, at least 200
    long rssEvery = 0;  // exchanges between two samples of the resident set; 0: a tenth of the run
    // Qt's pixmap cache keeps up to 10 MB of painted widget states (the dimmed pages, the
    // status texts); it fills during the first faults. A smaller limit (kB) makes the
    // memory check see through it; -1 leaves Qt's own.
    int pixmapCacheKb = -1;
    bool progress = false;  // a line at every memory sample
    bool verbose = false;
    RecordingOptions recording;  // a triggered recording after the links; none by default
};

struct LinkReport {
    std::string link;
    long exchanges = 0;
    long operations = 0;
    std::array<long, kKinds> faults{};
    std::array<std::array<long, kReactions>, kKinds> reactions{};
    long reconnects = 0;
    long reconnectFailures = 0;
    long failures = 0;
    std::vector<std::string> failureLines;  // the first few, for the summary
    long rssStartKb = 0, hwmStartKb = 0;
    long rssWarmKb = 0;
    long rssEndKb = 0, hwmEndKb = 0;
    std::vector<std::pair<long, long>> rssSamples;  // (exchanges, kB) every rssEvery exchanges
    double wallSeconds = 0;
};

// Parses the command line; false with `err` on a bad one.
bool parseOptions(int argc, char** argv, Options& opt, std::string& err);
const char* usage();

// Runs the soak over one link with the panels loaded afresh in a throw-away program
// directory. Needs a QApplication.
LinkReport runLink(bool tcp, const Options& opt);

// The summary table of one link.
std::string summary(const LinkReport& r);

// Current and peak resident set of this process, kB (-1 when not known).
void readRss(long& rssKb, long& hwmKb);

}  // namespace soak

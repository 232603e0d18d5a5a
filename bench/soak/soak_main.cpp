// velmora_soak: the fault soak over TCP and/or a pseudo-terminal; prints a summary table
// per link and ends with 1 when anything failed.
//
//   velmora_soak --exchanges 100000 --seed 1 --link both
#include <QApplication>
#include <QPixmapCache>
#include <algorithm>
#include <cstdio>
#include <string>

#include "soak.h"

// Parses the options, then runs the TCP link, the pseudo-terminal link and a triggered recording
// in turn, each only if asked for, and adds their failures into one count that decides the last
// line and the exit code. A bad command line ends with 2 before QApplication exists, distinct from
// the 1 of a failed soak.
int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first; a
    // value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    soak::Options opt;
    std::string err;
    if (!soak::parseOptions(argc, argv, opt, err)) {
        std::fprintf(stderr, "%s\n%s", err.c_str(), soak::usage());
        return 2;
    }
    QApplication app(argc, argv);
    if (opt.pixmapCacheKb >= 0) QPixmapCache::setCacheLimit(opt.pixmapCacheKb);
    std::printf(
        "velmora_soak: %ld exchanges per link, seed %llu, fast fault every %d, slow fault "
        "every %d operations (at most %d of a kind), late answers %d / %d ms, pixmap "
        "cache %d kB%s\n",
        opt.exchanges, static_cast<unsigned long long>(opt.seed), opt.faultEvery, opt.slowEvery,
        opt.slowMax, opt.lateUnderMs, opt.lateOverMs, QPixmapCache::cacheLimit(),
        opt.pace ? ", pseudo-terminal paced" : "");
    std::fflush(stdout);
    long failures = 0;
    for (bool tcp : {true, false}) {
        if (tcp ? !opt.tcp : !opt.pty) continue;
        const soak::LinkReport r = soak::runLink(tcp, opt);
        std::printf("%s", soak::summary(r).c_str());
        std::fflush(stdout);
        failures += r.failures;
    }
    if (opt.recording.seconds > 0) {
        soak::RecordingOptions rec = opt.recording;
        // Caps the step at a tenth of the length but keeps it at least 1: 60 seconds allow at most
        // 6, while 5 seconds give 5 / 10 = 0, raised to 1.
        rec.sampleEvery = std::max(1, std::min(rec.sampleEvery, rec.seconds / 10));
        rec.progress = opt.progress;
        const soak::RecordingReport r = soak::runTriggeredRecording(rec);
        std::printf("%s", soak::summary(r).c_str());
        failures += long(r.failures.size());
    }
    std::printf("%s: %ld failures\n", failures == 0 ? "PASSED" : "FAILED", failures);
    return failures == 0 ? 0 : 1;
}

// recording_memory: a triggered recording at full pace against velmora-sim's automatic
// sending, long enough to see the program's resident set stay flat after a warm-up. Prints
// the resident set every --every seconds and ends with 1 when a frame is missing or the set
// grew by more than --growth-kb after the warm-up.
//
//   recording_memory --seconds 180 --rate 333 --every 10 --warm-up 30
#include <QApplication>
#include <QPixmapCache>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "recording_soak.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    soak::RecordingOptions opt;
    opt.seconds = 180;
    opt.progress = true;
    int pixmapCacheKb = 0;  // the cache's 10 MB would hide the program's own memory
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const long n = std::atol(argv[i + 1]);
        if (a == "--seconds")
            opt.seconds = int(n);
        else if (a == "--rate")
            opt.rate = int(n);
        else if (a == "--every")
            opt.sampleEvery = int(n);
        else if (a == "--warm-up")
            opt.warmUp = int(n);
        else if (a == "--growth-kb")
            opt.growthKb = n;
        else if (a == "--pixmap-cache-kb")
            pixmapCacheKb = int(n);
        else {
            std::fprintf(stderr,
                         "usage: recording_memory [--seconds S] [--rate HZ] [--every S] "
                         "[--warm-up S] [--growth-kb KB] [--pixmap-cache-kb KB]\n");
            return 2;
        }
    }
    if (opt.seconds < 1 || opt.rate < 1 || opt.sampleEvery < 1) return 2;
    QApplication app(argc, argv);
    if (pixmapCacheKb >= 0) QPixmapCache::setCacheLimit(pixmapCacheKb);
    std::printf("recording_memory: %d s at %d frames/s, RSS every %d s, warm-up %d s\n",
                opt.seconds, opt.rate, opt.sampleEvery, opt.warmUp);
    std::fflush(stdout);
    const soak::RecordingReport r = soak::runTriggeredRecording(opt);
    std::printf("%s%s\n", soak::summary(r).c_str(), r.failures.empty() ? "PASSED" : "FAILED");
    return r.failures.empty() ? 0 : 1;
}

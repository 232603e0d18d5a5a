// A triggered recording at full pace against velmora-sim's automatic sending, with the
// program's resident set sampled as it goes: the recorder's file, its page and its graphs
// must keep memory flat however long the recording runs.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace soak {

struct RecordingOptions {
    int seconds = 0;       // how long the simulator sends; 0: no recording
    int rate = 333;        // frames a second it sends
    int sampleEvery = 10;  // seconds between two samples of the resident set
    int warmUp = 30;       // seconds before the memory reference
    long growthKb = -1;    // most the resident set may grow after the warm-up; <0: unchecked
    bool progress = false;
};

struct RecordingReport {
    long long sent = 0;  // frames the simulator sent
    long long recorded = 0;
    long lostLines = 0;
    double seconds = 0;
    long rssStartKb = 0, rssWarmKb = 0, rssEndKb = 0, hwmEndKb = 0;
    std::vector<std::pair<double, long>> samples;  // (seconds, kB)
    std::vector<std::string> failures;
};

// Needs a QApplication and the panels loaded.
RecordingReport runTriggeredRecording(const RecordingOptions& opt);
std::string summary(const RecordingReport& r);

}  // namespace soak

/*
 * Runs the real panels, link and recorder in-process against a simulator started for the run, then
 * judges the result by frame counts and resident set. Settings reach the program through its
 * globals and panel controls, as an operator's would, so a process can hold one such run at a
 * time. Two timers drive the run while the recorder has control: one samples memory, the other
 * stops the sending and then the recording. What goes wrong is collected as text in the report,
 * and an empty failure list means a pass.
 */
#include "recording_soak.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/startup.h"
#include "common/globals.h"
#include "link/commands.h"
#include "link/connect.h"
#include "link/link_open.h"
#include "link/sensor_commands.h"
#include "link/serial_ports.h"
#include "link/state.h"
#include "recorder/recorder.h"
#include "soak.h"
#include "support/sim_process.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

namespace soak {

namespace {

using namespace velmora;

constexpr int kGraceMs = 1000;  // for the frames still on their way when the sending stops

QList<comlink::SerialPortFacts> noSerialPorts() { return {}; }

void record(const RecordingOptions& opt, test::SimProcess& sim, RecordingReport& r);

}  // namespace

RecordingReport runTriggeredRecording(const RecordingOptions& opt) {
    RecordingReport r;
    QTemporaryDir dir;
    comlink::SetSerialPortSource(noSerialPorts);  // never a port of the machine
    SetProgramDirectory(dir.path().toLocal8Bit().constData());
    if (LoadPanels() < 0) {
        r.failures.push_back("the panels did not load");
        return r;
    }
    {
        // The inner block ends the simulator before the program shuts down, on the failure path
        // too.
        test::SimProcess sim({"--tcp", "0", "--auto-rate", std::to_string(opt.rate)});
        if (sim.ready())
            record(opt, sim, r);
        else
            r.failures.push_back("the simulator did not start");
        const std::string ending = sim.stop();  // a sanitizer's report in it ends it otherwise
        if (!ending.empty()) r.failures.push_back(ending);
    }
    Shutdown();
    return r;
}

namespace {

void record(const RecordingOptions& opt, test::SimProcess& sim, RecordingReport& r) {
    long hwm;
    readRss(r.rssStartKb, hwm);
    comprotocol = 1;
    std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
    portNum = sim.tcpPort();
    InitTCP_IP();
    // InitTCP_IP reports through the globals ret and szStatus; on failure the report keeps its
    // zero counts.
    if (ret < 0) {
        r.failures.push_back(std::string("no link to the simulator: ") + szStatus);
        return;
    }
    QTemporaryDir dir;
    std::snprintf(recFileName, sizeof recFileName, "%s/triggered.dat",
                  dir.path().toLocal8Bit().constData());
    ui::setValue(RECP_MODE, kRecTriggered);

    QElapsedTimer wall;
    bool warm = false;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        long rss;
        readRss(rss, hwm);
        const double t = double(wall.elapsed()) / 1000;
        r.samples.emplace_back(t, rss);
        // A timer may fire slightly early, so half a second is allowed: with samples every 10 s
        // and a warm-up of 30, a tick at 29.8 s still sets the reference instead of leaving it to
        // the one at 40 s.
        if (!warm && t >= opt.warmUp - 0.5) warm = true, r.rssWarmKb = rss;
        if (opt.progress) {
            std::printf("  %6.1f s  %9.0f frames  RSS %ld kB\n", t, ui::value(RECP_FRAMES), rss);
            std::fflush(stdout);
        }
    });
    // Read while the simulator is still silent, so the later difference covers exactly this run's
    // frames.
    long long before = sim.status("autoframes");
    QTimer::singleShot(opt.seconds * 1000, [&] {
        // Silence comes first, so the count is final when read; the recorder then gets the grace
        // time to take the last frames.
        sim.ok("silent on");
        r.sent = sim.status("autoframes") - before;
        QTimer::singleShot(kGraceMs, [] { EndAcquisitionLoop(); });
    });
    sim.ok("silent off");
    wall.start();
    sampler.start(opt.sampleEvery * 1000);
    StartAcquisitionLoop();  // as the start button does
    // Keeps control until EndAcquisitionLoop is called from the timer; the totals below are valid
    // only after it returns.
    TriggeredRecord();
    sampler.stop();
    StopAutoSend();
    // Includes the grace second: 180 s at 333 frames/s gives 59940 frames over about 181 s,
    // printed as roughly 331/s.
    r.seconds = double(wall.elapsed()) / 1000;
    r.recorded = (long long)ui::value(RECP_FRAMES);
    r.lostLines = long(lostLines);
    readRss(r.rssEndKb, r.hwmEndKb);
    // No sample reached the warm-up, as in a 20 s run with a warm-up of 30, so growth counts from
    // the start.
    if (!warm) r.rssWarmKb = r.rssStartKb;
    CloseTcpConversation();

    // Zero sent fails as well, or a run where nothing flowed would pass as 0 of 0.
    if (r.sent <= 0 || r.recorded != r.sent)
        r.failures.push_back("recorded " + std::to_string(r.recorded) + " of " +
                             std::to_string(r.sent) + " frames sent");
    if (r.lostLines != 0) r.failures.push_back(std::to_string(r.lostLines) + " lines lost");
    if (opt.growthKb >= 0 && r.rssEndKb - r.rssWarmKb > opt.growthKb)
        r.failures.push_back(
            "the resident set grew by " + std::to_string(r.rssEndKb - r.rssWarmKb) +
            " kB after the warm-up (at most " + std::to_string(opt.growthKb) + ")");
}

}  // namespace

std::string summary(const RecordingReport& r) {
    std::ostringstream s;
    char line[200];
    std::snprintf(line, sizeof line,
                  "triggered recording: %lld of %lld frames sent recorded in %.1f s (%.0f/s), "
                  "lines lost %ld\n",
                  r.recorded, r.sent, r.seconds, r.seconds > 0 ? double(r.recorded) / r.seconds : 0,
                  r.lostLines);
    s << line;
    std::snprintf(line, sizeof line,
                  "  RSS kB: start %ld, after warm-up %ld, end %ld (peak %ld), growth after "
                  "warm-up %ld\n",
                  r.rssStartKb, r.rssWarmKb, r.rssEndKb, r.hwmEndKb, r.rssEndKb - r.rssWarmKb);
    s << line;
    s << "  RSS kB by seconds:";
    for (const auto& [t, kb] : r.samples) {
        // Each sample is formatted on its own, so a long run's list is not cut at the buffer's 200
        // bytes.
        std::snprintf(line, sizeof line, " %.0f:%ld", t, kb);
        s << line;
    }
    s << "\n";
    for (const std::string& f : r.failures) s << "  FAIL " << f << "\n";
    return s.str();
}

}  // namespace soak

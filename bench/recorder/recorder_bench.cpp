// The recorder against the simulator program, a separate process.
//
// BM_Triggered*/RATE: the simulator sends RATE frames a second by itself for kRunMs; then it
// falls silent and the program has kGraceMs to record what is still on its way. A rate is
// lossless when every frame sent is in the file by then: the program keeps up as it goes.
// Over the pseudo-terminal at 115200 baud the line carries at most 320 frames a second.
//
// BM_TimedWait: a timed recording of two frames, kIntervalS apart; the program's CPU time
// over the whole recording as a share of one core.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <string>

#include "../panels_bench_support.h"
#include "app/startup.h"
#include "common/globals.h"
#include "link/commands.h"
#include "link/connect.h"
#include "link/state.h"
#include "recorder/recorder.h"
#include "support/sim_process.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

constexpr int kRunMs = 3000;
constexpr int kGraceMs = 100;
constexpr int kIntervalS = 3;

void useRecordFile(const char* name) {
    static QTemporaryDir dir;  // the record files of the runs
    std::snprintf(recFileName, sizeof recFileName, "%s/%s", dir.path().toLocal8Bit().constData(),
                  name);
    std::remove(recFileName);
}

bool connectTcp(test::SimProcess& sim) { return bench::ConnectTcp(sim.tcpPort()); }

bool connectPty(test::SimProcess& sim) {
    comprotocol = 0;
    baudrate = 4;
    std::snprintf(comDevice, sizeof comDevice, "%s", sim.ptyPath().c_str());
    InitRS232();
    return ret >= 0;
}

void closeLinks() {
    CloseSerialPort();
    CloseTcpConversation();
    comDevice[0] = '\0';
}

void runTriggered(benchmark::State& state, bool tcp) {
    const std::string rate = std::to_string(state.range(0));
    test::SimProcess sim(
        tcp ? std::vector<std::string>{"--tcp", "0", "--auto-rate", rate}
            : std::vector<std::string>{"--pty", "--pace", "--baud", "4", "--auto-rate", rate});
    if (!sim.ready() || !(tcp ? connectTcp(sim) : connectPty(sim))) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    ui::setValue(RECP_MODE, kRecTriggered);
    long long sentTotal = 0;
    double recordedTotal = 0, cpu = 0, seconds = 0;
    for (auto _ : state) {
        useRecordFile("trig.dat");
        sim.ok("silent off");
        const long long before = sim.status("autoframes");
        long long sent = -1;
        QTimer::singleShot(kRunMs, [&] {
            sim.ok("silent on");
            sent = sim.status("autoframes") - before;
            QTimer::singleShot(kGraceMs, [] { EndAcquisitionLoop(); });
        });
        const double cpu0 = bench::CpuSeconds();
        QElapsedTimer t;
        t.start();
        TriggeredRecord();
        StopAutoSend();
        seconds += double(t.nsecsElapsed()) / 1e9;
        cpu += bench::CpuSeconds() - cpu0;
        sentTotal += sent;
        recordedTotal += ui::value(RECP_FRAMES);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    state.counters["sent"] = double(sentTotal);
    state.counters["recorded"] = recordedTotal;
    state.counters["lost"] = double(sentTotal) - recordedTotal;
    state.counters["frames/s"] = recordedTotal / seconds;
    state.counters["cpu_share"] = cpu / seconds;
    closeLinks();
}

void BM_TriggeredTcp(benchmark::State& state) { runTriggered(state, true); }
void BM_TriggeredSerial115200(benchmark::State& state) { runTriggered(state, false); }

void BM_TimedWait(benchmark::State& state) {
    test::SimProcess sim({"--tcp", "0"});
    if (!sim.ready() || !connectTcp(sim)) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    ui::setValue(RECP_MODE, kRecTimedCount);
    ui::setValue(RECP_INTERVAL, kIntervalS);
    ui::setValue(RECP_COUNT, 2);
    double cpu = 0, seconds = 0;
    for (auto _ : state) {
        useRecordFile("timed.dat");
        const double cpu0 = bench::CpuSeconds();
        QElapsedTimer t;
        t.start();
        RecordFrame();
        seconds += double(t.nsecsElapsed()) / 1e9;
        cpu += bench::CpuSeconds() - cpu0;
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    state.counters["cpu_share"] = cpu / seconds;
    state.counters["lines_lost"] = lostLines;
    closeLinks();
}

BENCHMARK(BM_TriggeredTcp)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriggeredSerial115200)
    ->Arg(100)
    ->Arg(200)
    ->Arg(250)
    ->Arg(300)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimedWait)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunOnPanels(argc, argv); }

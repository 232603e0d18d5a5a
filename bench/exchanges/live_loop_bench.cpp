// The live data loop (GetData) against the simulator program, a separate process: frames
// per second over loopback TCP and over a pseudo-terminal paced at 115200 baud, each as a
// ratio to what the loop can reach at best, and the program's CPU time per frame; over TCP
// also with the frame trace on.
//
//   TCP:    one frame per 10 ms pause plus one exchange (measured here, back to back);
//   serial: one frame per 10 ms pause plus 6.25 ms of line time (72 bytes at 115200 baud,
//           10 bits a byte).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "../panels_bench_support.h"
#include "app/startup.h"
#include "display/graphs.h"
#include "display/live_loop.h"
#include "link/commands.h"
#include "link/connect.h"
#include "link/exchange.h"
#include "link/request.h"
#include "link/state.h"
#include "link/trace.h"
#include "params/modes.h"
#include "params/visibility.h"
#include "support/sim_process.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

constexpr int kRunMs = 3000;                      // length of one live-loop run
constexpr double kPause = 0.010;                  // the loop's pause between frames
constexpr double kLineTime = 72 * 10 / 115200.0;  // request and answer at 115200 baud

// Runs the live loop for kRunMs and reports frames per second against `limit`.
void runLoop(benchmark::State& state, test::SimProcess& sim, double frameLimitSeconds) {
    double frames = 0, seconds = 0, cpu = 0;
    for (auto _ : state) {
        const long long before = sim.ticks();
        QTimer::singleShot(kRunMs, [] { EndAcquisitionLoop(); });  // STOP
        const double cpu0 = bench::CpuSeconds();
        QElapsedTimer t;
        t.start();
        GetData();
        const double elapsed = double(t.nsecsElapsed()) / 1e9;
        cpu += bench::CpuSeconds() - cpu0;
        const long long after = sim.ticks();
        if (before < 0 || after < 0 || after == before) {
            state.SkipWithError("the simulator did not answer");
            return;
        }
        frames += double(after - before);
        seconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    const double fps = frames / seconds;
    const double limit = 1.0 / frameLimitSeconds;
    state.counters["frames/s"] = fps;
    state.counters["limit/s"] = limit;
    state.counters["ratio"] = fps / limit;
    state.counters["cpu_us/frame"] = cpu / frames * 1e6;
}

// The data page as the operator looks at it: argument 0..3 is the source whose graphs draw
// (calculation mode 0); 4 is source 3 in calculation mode 2, with the 3-sides view open.
void showSource(int arg) {
    ui::setValue(PARAP1_CALCMODE, arg == 4 ? 2 : 0);
    InitCalcMode();
    ui::setValue(DATAP_SOURCE, arg == 4 ? 3 : arg);
    DispVis();
    InitGraphs();
}

// The loop over TCP showing source `source`; with `traced` every frame also goes to a
// frame trace in a temporary folder.
void tcpLoop(benchmark::State& state, int source, bool traced) {
    showSource(source);
    QTemporaryDir dir;
    struct Closer {
        ~Closer() { CloseTrace(); }  // on every way out, before the folder goes
    } closer;
    if (traced && !OpenTrace(dir.filePath("live.trace").toLocal8Bit().constData())) {
        state.SkipWithError("the trace cannot be opened");
        return;
    }
    test::SimProcess sim({"--tcp", "0"});
    if (!sim.ready()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    if (!bench::ConnectTcp(sim.tcpPort())) {
        state.SkipWithError(szStatus);
        return;
    }
    const double exchange = bench::ExchangeTime(500);
    if (exchange < 0) {
        state.SkipWithError("no answer");
        return;
    }
    state.counters["exchange_us"] = exchange * 1e6;
    runLoop(state, sim, kPause + exchange);
    CloseTcpConversation();
}

void BM_LiveLoopTcp(benchmark::State& state) { tcpLoop(state, int(state.range(0)), false); }

// What tracing costs when it is on (source 0, the same as BM_LiveLoopTcp/0).
void BM_LiveLoopTcpTraced(benchmark::State& state) { tcpLoop(state, 0, true); }

void BM_LiveLoopSerial115200(benchmark::State& state) {
    showSource(0);
    test::SimProcess sim({"--pty", "--pace", "--baud", "4"});
    if (!sim.ready()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    comprotocol = 0;
    baudrate = 4;
    std::snprintf(comDevice, sizeof comDevice, "%s", sim.ptyPath().c_str());
    InitRS232();
    if (ret < 0) {
        state.SkipWithError(szStatus);
        return;
    }
    runLoop(state, sim, kPause + kLineTime);
    CloseSerialPort();
    comDevice[0] = '\0';
}

BENCHMARK(BM_LiveLoopTcp)
    ->DenseRange(0, 4)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveLoopTcpTraced)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveLoopSerial115200)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunOnPanels(argc, argv); }

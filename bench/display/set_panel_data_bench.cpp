// Cost of putting one frame on the data page (SetPanelData) on the real widgets, as a share of
// the live loop's 10 ms pause between frames. The frames change every time, as live ones do,
// so every display really has a new value to take.
//
// "pause_share" is the mean time of one call divided by 10 ms. The second benchmark adds the
// repaint that the live loop's event processing then does, for the whole picture.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>

#include "app/startup.h"
#include "display/graphs.h"
#include "display/live.h"
#include "link/serial_ports.h"
#include "params/modes.h"
#include "params/panel_values.h"
#include "params/variables.h"
#include "params/visibility.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

constexpr double kLivePauseSeconds = 0.010;

void nextFrame(int i) {
    dataR = uint16_t((i * 37) % 4096);
    dataG = uint16_t((i * 53) % 4096);
    dataB = uint16_t((i * 71) % 4096);
    dataX = uint16_t((i * 13) % 4096);
    dataY = uint16_t((i * 17) % 4096);
    dataINT = uint16_t((i * 19) % 4096);
    dataCOL = uint16_t(i % 32);
    dataGroup = uint16_t(i % 5);
    dataTemp = uint16_t(30 + i % 3);
    dataTrigger = uint16_t(i & 1);
    dataDeltaC = int16_t(i % 200 - 1);
}

void run(benchmark::State& state, bool repaint) {
    paraEvalmode = uint16_t(state.range(0));  // 3 = COL5: the output LEDs too
    int i = 0;
    double seconds = 0;
    for (auto _ : state) {
        nextFrame(++i);
        const auto t0 = std::chrono::steady_clock::now();
        SetPanelData();
        if (repaint) ui::processEvents();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["pause_share"] = seconds / double(state.iterations()) / kLivePauseSeconds;
}

void BM_SetPanelData(benchmark::State& state) { run(state, false); }
void BM_SetPanelDataAndRepaint(benchmark::State& state) { run(state, true); }

// One frame's whole display work in the live loop: SetPanelData, ShowGraph and the repaint
// the loop's event processing then does, frames 10 ms apart as in the loop (the wall time
// column includes the pauses; pause_share counts the display work only). Argument 0..3: the source
// whose graphs are shown (calculation mode 0); 4: source 3 in calculation mode 2 with the 3-sides
// view open; 5: no graph at all, the baseline of the displays alone at the same cadence.
void BM_FrameDisplayWork(benchmark::State& state) {
    const int arg = int(state.range(0));
    paraEvalmode = 0;
    ui::setValue(PARAP1_CALCMODE, arg == 4 ? 2 : 0);
    InitCalcMode();
    ui::setValue(DATAP_SOURCE, arg == 4 ? 3 : arg);
    DispVis();
    for (int r = 0; r < 6; ++r) {  // six taught colours, as the simulator's factory table
        const double row[5] = {1000.0 + 300 * r, 1200.0 + 200 * r, 100, 900, 100};
        for (int c = 0; c < 5; ++c) ui::setCell(TTP_TABLE, c + 1, r + 1, row[c]);
    }
    GetPanelValues();
    InitGraphs();
    ui::processEvents();
    int i = 0;
    double seconds = 0;
    for (auto _ : state) {
        nextFrame(++i);
        const auto t0 = std::chrono::steady_clock::now();
        SetPanelData();
        ShowGraph();
        ui::processEvents();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The loop's pause, untimed: repaints then fall due as often as in the live loop.
        ui::sleepSeconds(kLivePauseSeconds);
    }
    state.counters["pause_share"] = seconds / double(state.iterations()) / kLivePauseSeconds;
}

BENCHMARK(BM_SetPanelData)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDisplayWork)->DenseRange(0, 5)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetPanelDataAndRepaint)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;  // the program's directory, empty: no settings, no start-up file
    SetProgramDirectory(dir.path().toLocal8Bit().constData());
    // No serial ports: start-up's connection attempt to port 1 fails without touching one.
    comlink::SetSerialPortSource([] { return QList<comlink::SerialPortFacts>(); });
    if (LoadPanels() < 0) return 1;
    InitAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Shutdown();
    return 0;
}

// Cost of adding one point to a graph that is empty and to one holding 60,000 points.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/startup.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

void BM_PlotPoint(benchmark::State& state) {
    const int held = int(state.range(0));
    ui::deletePlots(TEACHP2_GRAPHXY);
    for (int i = 0; i < held; ++i) ui::plotPoint(TEACHP2_GRAPHXY, i % 4096, i / 16, 0xFF0000);
    int i = 0;
    for (auto _ : state) {
        ui::plotPoint(TEACHP2_GRAPHXY, (i * 37) % 4096, (i * 11) % 4096, 0xFF0000);
        ++i;
        if (i % 1000 == 0) {  // keep the size near `held`
            state.PauseTiming();
            ui::deletePlots(TEACHP2_GRAPHXY);
            for (int k = 0; k < held; ++k)
                ui::plotPoint(TEACHP2_GRAPHXY, k % 4096, k / 16, 0xFF0000);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PlotPoint)->Arg(0)->Arg(60000);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (LoadPanels() < 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// The recorded-value teach with many points, on the real panels (offscreen unless a display
// is given).
//
// BM_TP2Frame/N: one recorded frame's display work with N points already in each graph:
//   SetTP2Data (three dots, three cursors, four displays) and the repaint of the three graphs
//   it causes. Reported: time per frame, and heap allocations per frame in SetTP2Data (the
//   displays' texts and the cursors; BM_TP2Dots shows the dots themselves take none).
//   Target: the time with 59,000 points at most 1.5 times the time with none.
// BM_TP2CursorMove: with 60,000 entries recorded, the operator drops the Y/INT cursor on a
//   point: the snap to the nearest dot, the search for the entry, all three cursors and the
//   three displays, and the repaint of the page. Target: under 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

#include "../allocation_counter.h"
#include "../panels_bench_support.h"
#include "app/startup.h"
#include "assist/teach_assist.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "params/modes.h"
#include "params/variables.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

constexpr int kGraphs[3] = {TEACHP2_GRAPHXY, TEACHP2_GRAPHXINT, TEACHP2_GRAPHYINT};

// A scene like the simulator's: values spread over the whole 12-bit range.
uint32_t g_seed = 12345;
uint16_t next12() {
    g_seed = g_seed * 1103515245u + 12345u;
    return uint16_t((g_seed >> 16) % 4096);
}

void resetRecording() {
    for (int g : kGraphs) ui::deletePlots(g);
    ui::setValue(TEACHP2_COUNTER, 0);
    for (int g : kGraphs) ui::reservePoints(g, kTP2Entries);
}

void record(uint16_t x, uint16_t y, uint16_t i) {
    dataX = x, dataY = y, dataINT = i;
    SetTP2Data();
}

void repaintGraphs() {
    for (int g : kGraphs) ui::controlWidget(g)->repaint();
}

// The corners of the range first, so the axes are settled before anything is measured.
void settleAxes() {
    record(0, 0, 0);
    record(4095, 4095, 4095);
    repaintGraphs();
}

void BM_TP2Frame(benchmark::State& state) {
    resetRecording();
    settleAxes();
    for (int k = 0; k < state.range(0); ++k) record(next12(), next12(), next12());
    repaintGraphs();
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        const uint16_t x = next12(), y = next12(), i = next12();
        {
            const bench::CountingAllocations counting(allocations);
            record(x, y, i);
        }
        repaintGraphs();
        ++frames;
        if (ui::intValue(TEACHP2_COUNTER) >= kTP2Entries) state.SkipWithError("buffer full");
    }
    state.counters["allocs/frame"] = double(allocations) / double(frames);
    state.counters["points"] = double(ui::pointCount(TEACHP2_GRAPHXY));
}

// The dots alone: one point added to each graph and drawn, with N points there already.
void BM_TP2Dots(benchmark::State& state) {
    resetRecording();
    settleAxes();
    for (int k = 0; k < state.range(0); ++k)
        for (int g : kGraphs) ui::plotPoint(g, next12(), next12(), 0xFF0000);
    repaintGraphs();
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        const double x = next12(), y = next12();
        {
            const bench::CountingAllocations counting(allocations);
            for (int g : kGraphs) ui::plotPoint(g, x, y, 0xFF0000);
        }
        repaintGraphs();
        ++frames;
    }
    state.counters["allocs/3 dots"] = double(allocations) / double(frames);
}

void BM_TP2CursorMove(benchmark::State& state) {
    resetRecording();
    settleAxes();
    while (ui::intValue(TEACHP2_COUNTER) < kTP2Entries) record(next12(), next12(), next12());
    repaintGraphs();
    QWidget* page = ui::panelWidget(teachpanel2);
    for (auto _ : state) {
        ui::dragCursorTo(TEACHP2_GRAPHYINT, next12(), next12());
        page->repaint();
    }
    state.counters["entries"] = double(ui::intValue(TEACHP2_COUNTER));
}

BENCHMARK(BM_TP2Frame)->Arg(0)->Arg(59000)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TP2Dots)->Arg(0)->Arg(59000)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TP2CursorMove)->Iterations(50)->Unit(benchmark::kMillisecond);

// The recorded-value teach page in front, as the operator sees it while recording.
bool showRecordPage() {
    ui::showPanel(mainpanel);
    ShowChildPanelDisp(4);
    InitTeachPanel();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    if (ui::controlWidget(TEACHP2_GRAPHXY)->isVisible()) return true;
    std::fprintf(stderr, "the graphs are not shown\n");
    return false;
}

}  // namespace

int main(int argc, char** argv) { return bench::RunOnPanels(argc, argv, showRecordPage); }

// The white-light calibration sequence (CALCULATE on the calibration page) against the
// simulator program, a separate process, over loopback TCP, with the target white.
//
// Elapsed: from the click to the start of the live loop that ends the sequence, as a ratio
// to its lower bound 100 x (10 ms + exchange) + 2 x 0.5 s + 20 x exchange, the exchange
// measured back to back beforehand. The sequence also holds one factor write and the
// table's 0.2 s rest, which the bound leaves out.
//
// Processor share in the pauses: a 1 ms timer notes the wall clock and the main thread's
// processor time whenever the event loop runs. The two 0.5 s pauses service no events, so
// they are the two longest gaps between notes; the share is processor time over wall time
// across those gaps. A pause that spun would show close to 1; one that serviced events
// would leave no such gap at all.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "../panels_bench_support.h"
#include "app/startup.h"
#include "link/connect.h"
#include "link/exchange.h"
#include "link/request.h"
#include "link/state.h"
#include "support/sim_process.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

constexpr double kFramePause = 0.010;
constexpr double kEepromPause = 0.5;

// Every question answered yes, every message taken: the operator in a hurry.
class Yes : public ui::Responder {
public:
    void message(const QString&, const QString&) override {}
    bool confirm(const QString&, const QString&) override { return true; }
    ui::FileSelectResult fileSelect(const QString&, const QString&, const QString&, const QString&,
                                    QString*) override {
        return ui::FileNone;
    }
    ui::FileSelectResult fileOpen(const QString&, const QString&, const QString&, const QString&,
                                  QString*) override {
        return ui::FileNone;
    }
};

double threadCpu() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Note {
    double wall, cpu;
};

void BM_CalibrationSequenceTcp(benchmark::State& state) {
    test::SimProcess sim({"--tcp", "0", "--colour", "900,900,900"});
    if (!sim.ready()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    if (!bench::ConnectTcp(sim.tcpPort())) {
        state.SkipWithError(szStatus);
        return;
    }
    const double exchange = bench::ExchangeTime(300);
    if (exchange < 0) {
        state.SkipWithError("no answer");
        return;
    }
    // The white target reads about 2700, 2390, 3040 raw: these limits let it pass.
    ui::setValue(CALIBP1_SETVALUE, 2500);
    ui::setValue(CALIBP1_MAXDELTA, 700);
    Yes yes;
    ui::setResponder(&yes);

    const double bound = 100 * (kFramePause + exchange) + 2 * kEepromPause + 20 * exchange;
    std::vector<Note> notes;
    notes.reserve(1 << 16);
    double elapsedSum = 0, pauseWall = 0, pauseCpu = 0, worstShare = 0;
    int runs = 0;
    for (auto _ : state) {
        notes.clear();
        double start = ui::timer(), liveStart = -1, lastNote = -1;
        int pausesOver = 0;
        QTimer watch;
        watch.setTimerType(Qt::PreciseTimer);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const double now = ui::timer();
            if (lastNote >= 0 && now - lastNote > 0.8 * kEepromPause) ++pausesOver;
            lastNote = now;
            if (notes.size() < notes.capacity()) notes.push_back({now, threadCpu()});
            // The live loop has begun once both pauses are over (the measurement before them
            // runs with poll set too): the sequence is over; STOP.
            if (pausesOver == 2 && poll == 1 && liveStart < 0) {
                liveStart = ui::timer();
                EndAcquisitionLoop();
            }
        });
        watch.start(1);
        start = ui::timer();
        static_cast<QAbstractButton*>(ui::controlWidget(CALIBP1_CALC))->click();
        watch.stop();
        if (liveStart < 0 || comecho != 1) {
            state.SkipWithError("the sequence did not reach its live loop");
            break;
        }
        const double elapsed = liveStart - start;
        state.SetIterationTime(elapsed);
        elapsedSum += elapsed;

        // The two longest gaps between notes are the pauses.
        std::vector<size_t> gaps;
        for (size_t i = 1; i < notes.size(); ++i) gaps.push_back(i);
        auto longer = [&](size_t a, size_t b) {
            return notes[a].wall - notes[a - 1].wall > notes[b].wall - notes[b - 1].wall;
        };
        if (gaps.size() < 2) {
            state.SkipWithError("no notes taken");
            break;
        }
        std::partial_sort(gaps.begin(), gaps.begin() + 2, gaps.end(), longer);
        for (int g = 0; g < 2; ++g) {
            const Note& a = notes[gaps[g] - 1];
            const Note& b = notes[gaps[g]];
            pauseWall += b.wall - a.wall;
            pauseCpu += b.cpu - a.cpu;
            worstShare = std::max(worstShare, (b.cpu - a.cpu) / (b.wall - a.wall));
        }
        ++runs;
    }
    ui::setResponder(nullptr);
    CloseTcpConversation();
    if (runs == 0) return;
    state.counters["exchange_us"] = exchange * 1e6;
    state.counters["elapsed_s"] = elapsedSum / runs;
    state.counters["bound_s"] = bound;
    state.counters["ratio"] = elapsedSum / runs / bound;
    state.counters["ratio_with_rest"] = elapsedSum / runs / (bound + 0.2 + exchange);
    state.counters["pause_s"] = pauseWall / (2 * runs);  // mean length of one pause gap
    state.counters["pause_cpu_share"] = pauseCpu / pauseWall;
    state.counters["pause_cpu_share_max"] = worstShare;
}

BENCHMARK(BM_CalibrationSequenceTcp)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunOnPanels(argc, argv); }

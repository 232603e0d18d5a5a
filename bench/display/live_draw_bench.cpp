// The live loop with the window on a real X display (run it under Xvfb with
// bench/display/live_draw.sh): the program started as it starts for the operator, against
// velmora-sim over loopback TCP, GO in each view the operator watches. Reported per view:
//   ratio         frames per second over the pacing limit 1 / (10 ms + one exchange), the
//                 exchange measured back to back on the same link just before;
//   ratio_rested  the same with the exchange measured after a 10 ms rest each, as the loop
//                 makes it: on a virtual machine waking the two sleeping processes (program
//                 and simulator) costs more than the exchange itself;
//   of_bare       frames per second over those of the same loop with no window shown
//                 (measured once at the start): the share of frames that the windows leave;
//   cpu_us/frame  the program's CPU time (user and system) per frame, drawing included;
//   allocs/frame  heap allocations per frame, the link's and Qt's own included.
//   frame_ms_mean, frame_ms_p99   the time from one good frame to the next: the 10 ms rest,
//                 the exchange, the drawing (and the publishing), as GO paces them;
//   publish_us_mean, publish_us_p99   the time the plant publisher's share of a frame takes
//                 (with LIVE_DRAW_PUBLISH, else the bare call of the listener).
// The X server's own time is not the program's and is not counted.
//
// LIVE_DRAW_PUBLISH=0 or 1: the window publishes to a mosquitto of the benchmark's own (on a
// loopback port it holds), at that QoS, as a Publish.cfg in the program folder asks; a
// mosquitto_sub counts what reaches the broker, said at the end.
//
// Views: the loop with every window hidden, for reference; the data page in SOURCE 0..3; the graph
// page; the teach-table tab beside the data page's taught-colours graph; the 3-sides view open
// beside the data page (calculation mode 2); the mean-value and the recorded-value teach windows;
// the recorded-value teach with 59,000 points already in its graphs (against the same with none).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "../allocation_counter.h"
#include "../panels_bench_support.h"
#include "app/startup.h"
#include "assist/teach_assist.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "display/graph_panel.h"
#include "display/graphs.h"
#include "display/live_loop.h"
#include "link/commands.h"
#include "link/connect.h"
#include "link/sensor_events.h"
#include "link/state.h"
#include "params/modes.h"
#include "params/variables.h"
#include "params/visibility.h"
#include "support/broker_process.h"
#include "support/sim_process.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

constexpr int kRunMs = 3000;  // one GO
constexpr double kPause = 0.010;
constexpr int kDisplayData = 1, kDisplayGraph = 2, kDisplayTeachMean = 3, kDisplayTeachRec = 4;
constexpr int kTabTeachTable = 3;

test::SimProcess* g_sim;
double g_exchange;        // seconds, one data exchange back to back
double g_restedExchange;  // seconds, one data exchange after a rest
double g_bareFps;         // frames per second with no window shown

// The clock beside the program's own listener of good frames: the time between two, and the
// time the installed listener (the plant publisher's) takes. Room for every frame of a run,
// taken before it: nothing is allocated per frame.
constexpr size_t kSamples = 4096;
SensorEvents g_installed;
std::vector<double> g_frameGaps, g_listenerTimes;
QElapsedTimer g_frameClock;
qint64 g_lastFrameNs = -1;

void timedFrame() {
    const qint64 start = g_frameClock.nsecsElapsed();
    if (g_lastFrameNs >= 0 && g_frameGaps.size() < kSamples)
        g_frameGaps.push_back(double(start - g_lastFrameNs) / 1e6);
    g_lastFrameNs = start;
    if (g_installed.frame) g_installed.frame();
    if (g_listenerTimes.size() < kSamples)
        g_listenerTimes.push_back(double(g_frameClock.nsecsElapsed() - start) / 1e3);
}

void listenBeside() {
    g_installed = InstalledSensorEvents();
    SensorEvents mine = g_installed;
    mine.frame = timedFrame;
    SetSensorEvents(mine);
    g_frameGaps.reserve(kSamples);
    g_listenerTimes.reserve(kSamples);
    g_frameClock.start();
}

void startSamples() {
    g_frameGaps.clear();
    g_listenerTimes.clear();
    g_lastFrameNs = -1;
}

// Mean and 99th percentile of `v` into the counters NAME_mean and NAME_p99.
void meanAndP99(benchmark::State& state, const char* name, std::vector<double> v) {
    if (v.empty()) return;
    double sum = 0;
    for (double x : v) sum += x;
    std::sort(v.begin(), v.end());
    state.counters[std::string(name) + "_mean"] = sum / double(v.size());
    state.counters[std::string(name) + "_p99"] = v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

// Lets the window catch up: every queued paint reaches the display.
void settle() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

enum class Loop { Live, TeachRecord };

void measure(benchmark::State& state, Loop loop) {
    settle();
    double frames = 0, seconds = 0, cpu = 0, cpuMain = 0;
    long allocations = 0;
    std::vector<double> gaps, listener;
    for (auto _ : state) {
        startSamples();
        const long long before = g_sim->ticks();
        QTimer::singleShot(kRunMs, [] { EndAcquisitionLoop(); });  // STOP
        const double cpu0 = bench::CpuSeconds(), main0 = bench::CpuSeconds(true);
        QElapsedTimer t;
        t.start();
        {
            const bench::CountingAllocations counting(allocations);
            if (loop == Loop::Live)
                GetData();
            else
                GetDataTP2();
        }
        const double elapsed = double(t.nsecsElapsed()) / 1e9;
        cpu += bench::CpuSeconds() - cpu0;
        cpuMain += bench::CpuSeconds(true) - main0;
        const long long after = g_sim->ticks();
        if (before < 0 || after <= before) {
            state.SkipWithError("the simulator did not answer");
            return;
        }
        frames += double(after - before);
        seconds += elapsed;
        state.SetIterationTime(elapsed);
        gaps.insert(gaps.end(), g_frameGaps.begin(), g_frameGaps.end());
        listener.insert(listener.end(), g_listenerTimes.begin(), g_listenerTimes.end());
    }
    meanAndP99(state, "frame_ms", gaps);
    meanAndP99(state, "publish_us", listener);
    const double fps = frames / seconds, limit = 1.0 / (kPause + g_exchange);
    state.counters["frames/s"] = fps;
    state.counters["ratio"] = fps / limit;
    state.counters["ratio_rested"] = fps * (kPause + g_restedExchange);
    if (g_bareFps > 0) state.counters["of_bare"] = fps / g_bareFps;
    state.counters["cpu_us/frame"] = cpu / frames * 1e6;
    state.counters["main_us/frame"] = cpuMain / frames * 1e6;
    state.counters["exchange_us"] = g_exchange * 1e6;
    state.counters["allocs/frame"] = double(allocations) / frames;
}

void dataPage(int calcMode, int source) {
    ui::hidePanel(p3sidesview);
    ShowChildPanelTab(2);
    ShowChildPanelDisp(kDisplayData);
    ui::setValue(PARAP1_CALCMODE, calcMode);
    InitCalcMode();
    ui::setValue(DATAP_SOURCE, source);
    DispVis();
    InitGraphs();
}

// Every window hidden, and shown again when this ends.
class WindowsHidden {
public:
    WindowsHidden() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) {
                shown_.push_back(w);
                w->hide();
            }
        }
    }
    ~WindowsHidden() {
        for (QWidget* w : shown_) w->show();
    }

private:
    std::vector<QWidget*> shown_;
};

// The same loop with nothing to draw: the frame rate and CPU this machine allows.
void BM_Bare(benchmark::State& state) {
    dataPage(0, 0);
    const WindowsHidden hidden;
    measure(state, Loop::Live);
}

// Frames per second of the loop with nothing to draw, once before the views.
double bareFramesPerSecond() {
    dataPage(0, 0);
    const WindowsHidden hidden;
    settle();
    const long long before = g_sim->ticks();
    QTimer::singleShot(kRunMs, [] { EndAcquisitionLoop(); });
    QElapsedTimer t;
    t.start();
    GetData();
    const double elapsed = double(t.nsecsElapsed()) / 1e9;
    const long long after = g_sim->ticks();
    return before < 0 || after <= before ? -1 : double(after - before) / elapsed;
}

void BM_DataPage(benchmark::State& state) {
    dataPage(0, int(state.range(0)));
    measure(state, Loop::Live);
}

void BM_GraphPage(benchmark::State& state) {
    dataPage(0, 0);
    ShowChildPanelDisp(kDisplayGraph);
    InitPanelGraph();
    measure(state, Loop::Live);
    ShowChildPanelDisp(kDisplayData);
}

void BM_TeachTableTab(benchmark::State& state) {
    dataPage(0, 3);
    ShowChildPanelTab(kTabTeachTable);
    measure(state, Loop::Live);
    ShowChildPanelTab(2);
}

void BM_SidesView(benchmark::State& state) {
    dataPage(2, 3);  // the 3-sides view opens in the three-coordinate modes
    ui::showPanel(p3sidesview);
    measure(state, Loop::Live);
    dataPage(0, 0);
}

void BM_TeachMean(benchmark::State& state) {
    dataPage(0, 0);
    ShowChildPanelDisp(kDisplayTeachMean);
    InitTeachPanel();
    measure(state, Loop::Live);
    ShowChildPanelDisp(kDisplayData);
}

// Argument: points already recorded (their values spread like the simulator's scene).
void BM_TeachRecord(benchmark::State& state) {
    dataPage(0, 0);
    ShowChildPanelDisp(kDisplayTeachRec);
    InitTeachPanel();
    for (int g : {TEACHP2_GRAPHXY, TEACHP2_GRAPHXINT, TEACHP2_GRAPHYINT}) ui::deletePlots(g);
    ui::setValue(TEACHP2_COUNTER, 0);
    for (int g : {TEACHP2_GRAPHXY, TEACHP2_GRAPHXINT, TEACHP2_GRAPHYINT})
        ui::reservePoints(g, kTP2Entries);
    uint32_t seed = 12345;
    auto next12 = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return uint16_t((seed >> 16) % 4096);
    };
    for (int k = 0; k < state.range(0); ++k) {
        dataX = next12(), dataY = next12(), dataINT = next12();
        SetTP2Data();
    }
    measure(state, Loop::TeachRecord);
    ShowChildPanelDisp(kDisplayData);
}

// The CPU figures of this virtual machine vary by up to a factor of two from one run to the
// next, in spells of tens of seconds: each view runs three times, the runs of all views
// interleaved (live_draw.sh asks for that), and the least of a view's three ("_min") is its
// cost to compare. Frames per second and allocations vary little.
benchmark::internal::Benchmark* repeated(benchmark::internal::Benchmark* b, int iterations = 1) {
    return b->UseManualTime()
        ->Iterations(iterations)
        ->Repetitions(3)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->Unit(benchmark::kMillisecond);
}

const bool registered = [] {
    repeated(benchmark::RegisterBenchmark("BM_Bare", BM_Bare));
    for (int source = 0; source < 4; ++source)
        repeated(benchmark::RegisterBenchmark("BM_DataPage", BM_DataPage)->Arg(source));
    repeated(benchmark::RegisterBenchmark("BM_GraphPage", BM_GraphPage));
    repeated(benchmark::RegisterBenchmark("BM_TeachTableTab", BM_TeachTableTab));
    repeated(benchmark::RegisterBenchmark("BM_SidesView", BM_SidesView));
    repeated(benchmark::RegisterBenchmark("BM_TeachMean", BM_TeachMean));
    repeated(benchmark::RegisterBenchmark("BM_TeachRecord", BM_TeachRecord)->Arg(0)->Arg(59000));
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    test::SimProcess sim({"--tcp", "0"});
    if (!sim.ready()) {
        std::fprintf(stderr, "live_draw_bench: the simulator did not start\n");
        return 1;
    }
    g_sim = &sim;
    // The program starts as the operator's does: settings that lead to the simulator in a
    // throw-away program folder, the panels, the connection, the main window on the display.
    QTemporaryDir dir;
    std::unique_ptr<test::BrokerProcess> broker;
    QProcess counter;
    const QByteArray qos = qgetenv("LIVE_DRAW_PUBLISH");
    if (!qos.isEmpty()) {
        broker = std::make_unique<test::BrokerProcess>(dir.path().toStdString(),
                                                       "allow_anonymous true\n");
        if (!broker->start()) {
            std::fprintf(stderr, "live_draw_bench: mosquitto did not start: %s\n",
                         broker->log().c_str());
            return 1;
        }
        const QByteArray port = QByteArray::number(broker->port());
        QFile publish(dir.filePath("Publish.cfg"));
        if (!publish.open(QIODevice::WriteOnly)) return 1;
        publish.write("broker = 127.0.0.1:" + port + "\nqos = " + qos + "\n");
        publish.close();
        counter.setStandardOutputFile(dir.filePath("frames.txt"));
        counter.start("mosquitto_sub", {"-h", "127.0.0.1", "-p", QString::fromLatin1(port), "-t",
                                        "velmora/+/frame", "-q", QString::fromLatin1(qos)});
        if (!counter.waitForStarted(5000)) return 1;
    }
    QFile settings(dir.filePath("ComSettings.cfg"));
    if (!settings.open(QIODevice::WriteOnly)) return 1;
    settings.write("1\n1\n1\n127.0.0.1\n" + QByteArray::number(sim.tcpPort()) + "\n");
    settings.close();
    SetProgramDirectory(dir.path().toLocal8Bit().constData());
    if (LoadPanels() < 0) return 1;
    InitAll();
    if (comecho != 1) {
        std::fprintf(stderr, "live_draw_bench: the simulator did not answer\n");
        return 1;
    }
    settle();
    listenBeside();
    g_exchange = bench::ExchangeTime(500);
    g_restedExchange = bench::ExchangeTime(300, kPause);
    g_bareFps = bareFramesPerSecond();
    if (g_exchange < 0 || g_restedExchange < 0 || g_bareFps < 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    CloseTcpConversation();
    Shutdown();  // "offline" on the broker
    if (broker) {
        counter.terminate();
        counter.waitForFinished(5000);
        QFile frames(dir.filePath("frames.txt"));
        frames.open(QIODevice::ReadOnly);
        std::fprintf(stderr,
                     "live_draw_bench: publishing at QoS %s, %lld frames reached the broker\n",
                     qos.constData(), (long long)frames.readAll().count('\n'));
        const std::string end = broker->stop();
        if (!end.empty()) std::fprintf(stderr, "live_draw_bench: mosquitto: %s\n", end.c_str());
    }
    return 0;
}

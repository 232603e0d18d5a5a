// The record-file viewer on a long shift (run it under Xvfb with bench/viewer/viewer.sh):
//
//   1. writes a record file of 1,000,000 lines (or argv[1]; 37,000,000 make 2 GB) with the
//      recorder's own line formatter, ten lines a second, the colour changing every few
//      hundred lines, into a temporary folder;
//   2. opens it in the viewer as the recorder page's button does and reports the time to the
//      first drawn view of the whole file (reading in the background, outlines, layout and
//      the first paint on the display), and the process's peak memory before and after
//      against the file's size (VmHWM, and getrusage's ru_maxrss at the end);
//   3. zooms and pans over it as a wheel and a drag do, at spans from the whole file down
//      to 100 lines, and reports each redraw (outline + replot + paint);
//   4. replays it at 1x through the data page (ten lines a second) and counts the heap
//      allocations per frame, Qt's own included.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "app/startup.h"
#include "common/globals.h"
#include "common/navigation.h"
#include "display/graphs.h"
#include "display/live.h"
#include "params/variables.h"
#include "recorder/record_format.h"
#include "ui/toolkit.h"
#include "viewer/replay.h"
#include "viewer/strip_view.h"
#include "viewer/viewer_window.h"

using namespace velmora;

static std::atomic<bool> g_counting{false};
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// kB of the process's status line `key` (VmHWM: peak resident, VmRSS: resident now).
long statusKb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    const size_t k = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, k) == 0 && line[k] == ':') kb = std::atol(line + k + 1);
    std::fclose(f);
    return kb;
}

long writeFile(const char* path, long lines) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return -1;
    static char buf[1 << 20];
    std::setvbuf(f, buf, _IOFBF, sizeof buf);
    char line[kRecordLineMax];
    size_t n = FormatRecordHeader(line, sizeof line);
    std::fwrite(line, 1, n, f);
    const int64_t t0 = StampSeconds({3, 9, 2026, 6, 0, 0});
    unsigned seed = 12345;
    for (long i = 0; i < lines; ++i) {
        const RecordStamp w = SecondsStamp(t0 + i / 10);  // ten lines a second
        seed = seed * 1103515245u + 12345u;
        const int noise = int(seed >> 16) % 21 - 10;
        const int patch = int(i / 400 % 6);
        const uint16_t base[6][3] = {{3600, 3600, 3600}, {3300, 640, 520},  {680, 3040, 840},
                                     {560, 880, 3200},   {3440, 3280, 680}, {1000, 1000, 1000}};
        RecordValues v;
        v.r = uint16_t(base[patch][0] + noise);
        v.g = uint16_t(base[patch][1] - noise);
        v.b = uint16_t(base[patch][2] + noise / 2);
        const unsigned sum = unsigned(v.r) + v.g + v.b;
        v.x = uint16_t(v.r * 4095u / sum);
        v.y = uint16_t(v.g * 4095u / sum);
        v.intensity = uint16_t(sum / 3);
        v.col = uint16_t(patch == 5 ? 255 : patch);
        v.deltaC = int16_t(patch == 5 ? -1 : std::abs(noise));
        v.temp = uint16_t(31 + i / 100000);
        n = FormatRecordLine(w, v, line, sizeof line);
        std::fwrite(line, 1, n, f);
    }
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}

struct Spread {
    double median, p95, max;
};
Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 95 / 100], v.back()};
}

struct ReplayCount {
    Replay* replay;
    size_t from, to;
};
void countFrames(void* context, size_t row) {
    auto* c = static_cast<ReplayCount*>(context);
    if (row == c->from) {
        g_allocations = 0;
        g_counting = true;
    } else if (row == c->to) {
        g_counting = false;
        c->replay->stop();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SetProgramDirectory(dir.path().toLocal8Bit().constData());
    if (LoadPanels() < 0) return 1;
    for (int i = 0; i < 20; ++i) QApplication::processEvents();

    const QByteArray path = (dir.path() + "/RecordFile.dat").toLocal8Bit();
    const long bytes = writeFile(path.constData(), lines);
    if (bytes <= 0) return 1;
    std::printf("platform %s, record file: %ld lines, %.1f MB\n",
                qPrintable(QGuiApplication::platformName()), lines, bytes / 1e6);

    // 2. Open to the first drawn view.
    const long hwmBefore = statusKb("VmHWM"), rssBefore = statusKb("VmRSS");
    struct PaintSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) seen = true;
            return false;
        }
    } paint;
    QElapsedTimer t;
    t.start();
    RecordViewer* v = OpenRecordViewer(path.constData());
    if (!v || !v->waitForRead(3600 * 1000)) return 1;
    const double opened = double(t.nsecsElapsed()) / 1e9;
    v->view()->installEventFilter(&paint);
    v->view()->update();
    while (!paint.seen) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double drawn = double(t.nsecsElapsed()) / 1e9;
    const long hwmAfter = statusKb("VmHWM");
    std::printf("%s\n", qPrintable(v->fileText()));
    std::printf("open to first drawn view: %.3f s (read and outlined: %.3f s), %zu values\n", drawn,
                opened, v->table().size());
    std::printf(
        "peak memory: %.1f MB before opening (resident %.1f MB), %.1f MB after: "
        "+%.1f MB = %.2f x the file's size (whole process: %.2f x)\n",
        hwmBefore / 1e3, rssBefore / 1e3, hwmAfter / 1e3, (hwmAfter - hwmBefore) / 1e3,
        (hwmAfter - hwmBefore) * 1e3 / bytes, hwmAfter * 1e3 / bytes);

    // 3. Zoom and pan: each redraw as the wheel or a drag makes it, painted before the next.
    StripView* view = v->view();
    const double n = double(v->table().size());
    std::printf("redraw after a zoom or pan step (outline, replot, paint), %d x %d px:\n",
                view->width(), view->height());
    for (double span : {n, n / 10, n / 100, 10000.0, 1000.0, 100.0}) {
        std::vector<double> ms;
        double first = n / 3;
        for (int i = 0; i < 60; ++i) {
            const double a = i % 2 ? first + span * 0.1 * i : first;  // pans, then back
            QElapsedTimer r;
            r.start();
            view->setView(a, a + span);
            view->replot(QCustomPlot::rpImmediateRefresh);
            ms.push_back(double(r.nsecsElapsed()) / 1e6);
            QApplication::processEvents();
        }
        const Spread s = spread(ms);
        std::printf("  span %9.0f lines: median %6.2f ms, p95 %6.2f ms, max %6.2f ms\n", span,
                    s.median, s.p95, s.max);
    }
    std::vector<double> wheel;
    for (int i = 0; i < 60; ++i) {  // zooming in and out step by step around one line
        const double c = n * 0.61;
        const double f = i < 30 ? std::pow(0.8, i) : std::pow(0.8, 60 - i);
        QElapsedTimer r;
        r.start();
        view->setView(c - n * f / 2, c + n * f / 2);
        view->replot(QCustomPlot::rpImmediateRefresh);
        wheel.push_back(double(r.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
    }
    const Spread w = spread(wheel);
    std::printf("  wheel steps in and out: median %6.2f ms, p95 %6.2f ms, max %6.2f ms\n", w.median,
                w.p95, w.max);

    // 4. Replay at 1x: allocations per frame over 30 frames, the waits between them included,
    // against the same frames put on the page by the live loop's own steps without a replay
    // (frame variables set, SetPanelData, ShowGraph, the loop's event step and rest).
    ShowChildPanelDisp(1);
    {
        const ui::LiveDrawing drawing;
        const RecordTable& t = v->table();
        for (size_t row = 1000; row < 1030; ++row) {
            if (row == 1001) {
                g_allocations = 0;
                g_counting = true;
            }
            dataR = t.r[row], dataG = t.g[row], dataB = t.b[row], dataX = t.x[row];
            dataY = t.y[row], dataINT = t.intensity[row], dataCOL = t.col[row];
            dataDeltaC = t.deltaC[row], dataTemp = t.temp[row];
            SetPanelData();
            ShowGraph();
            ui::processEventsHoldingPaints();
            ui::restDrawing(0.1);
        }
        g_counting = false;
        std::printf(
            "the live loop's steps alone: %ld heap allocations in 29 frames (%.2f per "
            "frame)\n",
            long(g_allocations), double(g_allocations) / 29);
    }
    // 4. Replay at 1x: allocations per frame over 30 frames, the waits between them included.
    Replay replay;
    replay.setSpeed(Replay::Recorded);
    ReplayCount count{&replay, 1000, 1030};
    QElapsedTimer rt;
    rt.start();
    replay.run(v->table(), 990, 1100, "RecordFile.dat", countFrames, &count);
    std::printf("replay at 1x: %ld heap allocations in %zu frames (%.2f per frame), %.2f s\n",
                long(g_allocations), count.to - count.from,
                double(g_allocations) / double(count.to - count.from),
                double(rt.nsecsElapsed()) / 1e9);

    delete v;
    Shutdown();
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    std::printf("peak resident memory (getrusage ru_maxrss): %.1f MB = %.2f x the file's size\n",
                double(use.ru_maxrss) / 1e3, double(use.ru_maxrss) * 1e3 / double(bytes));
    return 0;
}

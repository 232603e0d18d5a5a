// Shared by the benchmarks that drive the program's routines on the real panels: the
// process's CPU time, a TCP link to a sensor on a loopback port, the mean time of a data
// exchange, and a main that runs the benchmarks with the panels loaded.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "app/startup.h"
#include "events/wait.h"
#include "link/connect.h"
#include "link/exchange.h"
#include "link/request.h"
#include "link/state.h"

namespace bench {

// CPU seconds the process (or only the calling thread) has used, user and system.
inline double CpuSeconds(bool thisThread = false) {
    rusage u{};
    getrusage(thisThread ? RUSAGE_THREAD : RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Connects the program to 127.0.0.1:`port` over TCP; false (szStatus says why) on failure.
inline bool ConnectTcp(int port) {
    using namespace velmora;
    comprotocol = 1;
    std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
    portNum = port;
    InitTCP_IP();
    return ret >= 0;
}

// Mean time of one data exchange, seconds, each after a rest of `restBefore` seconds (none:
// back to back); -1 when one failed.
inline double ExchangeTime(int n, double restBefore = 0) {
    using namespace velmora;
    double total = 0;
    for (int i = 0; i < n; ++i) {
        if (restBefore > 0) events::sleepSeconds(restBefore);
        QElapsedTimer t;
        t.start();
        order = 5;
        FillTxBuf(5, 0, 0, 0);
        GetDataFrame();
        total += double(t.nsecsElapsed()) / 1e9;
        if (bytesToRead != 0) return -1;
        GetRxBufData();
    }
    return total / n;
}

// Runs the registered benchmarks with the real panels loaded in a throw-away program
// directory (offscreen unless a platform is given); `prepare`, when given, runs first.
inline int RunOnPanels(int argc, char** argv, bool (*prepare)() = nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    velmora::SetProgramDirectory(dir.path().toLocal8Bit().constData());
    if (velmora::LoadPanels() < 0) return 1;
    if (prepare && !prepare()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    velmora::Shutdown();
    return 0;
}

}  // namespace bench

// The caller's side of publishing: what one publishFrame costs the live loop, and how many
// allocations of ours it makes (operator new counted; libmosquitto's own malloc is not),
// with a real mosquitto there (QoS 0 and 1) and with the broker away (QoS 1: into the queue).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "../allocation_counter.h"
#include "plant/publisher.h"
#include "support/broker_process.h"
#include "support/closed_port.h"

namespace {

std::string tempDir() {
    char t[] = "/tmp/plant-frame-bench-XXXXXX";
    return mkdtemp(t);
}

void publishFrames(benchmark::State& state, plant::Publisher& p) {
    const velmora::RecordValues v{2699, 2582, 2792, 1369, 1309, 2691, 0, 1, 31};
    long allocations = 0;
    for (auto _ : state) {
        bench::CountingAllocations counting(allocations);
        p.publishFrame(v, 255, 0, plant::NowMs());
    }
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    state.counters["dropped"] = double(p.dropped());
}

void BM_PublishFrameOnline(benchmark::State& state) {
    const std::string dir = tempDir();
    test::BrokerProcess broker(dir, "allow_anonymous true\n");
    if (!broker.start()) {
        state.SkipWithError("mosquitto did not start");
        return;
    }
    plant::PublishSettings s;
    s.host = "127.0.0.1";
    s.port = broker.port();
    s.prefix = "velmora/bench";
    s.qos = int(state.range(0));
    plant::Publisher p(s, [](const std::string&) {});
    if (!p.start() || !p.waitForFirstTry(5000)) {
        state.SkipWithError("no connection to mosquitto");
        return;
    }
    publishFrames(state, p);
    p.stop(5000);
    broker.stop();
    std::remove((dir + "/mosquitto.conf").c_str());
    rmdir(dir.c_str());
}

void BM_PublishFrameBrokerAway(benchmark::State& state) {
    test::ClosedPort closed;  // nobody listens: every frame goes into the queue
    plant::PublishSettings s;
    s.host = "127.0.0.1";
    s.port = closed.port();
    s.prefix = "velmora/bench";
    s.qos = 1;
    s.queueFrames = 100000;
    plant::Publisher p(s, [](const std::string&) {});
    p.start();
    p.waitForFirstTry(5000);
    publishFrames(state, p);
    p.stop(100);
}

// At the sensor's pace a frame comes every 11 ms or so; here they come back to back. At
// QoS 1 only 900, so that each goes straight to the library as at the pace (past 1,000 not
// yet acknowledged they would take the queue's cheaper way).
BENCHMARK(BM_PublishFrameOnline)->Arg(0)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PublishFrameOnline)->Arg(1)->Iterations(900)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PublishFrameBrokerAway)->Iterations(200000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

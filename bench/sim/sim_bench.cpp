// How many exchanges the simulator sustains.
//   TcpExchange: a blocking client sends one 36-byte request to a running velmora-sim over
//                loopback TCP and waits for the whole answer before the next one, as the
//                program does. items_per_second is exchanges per second.
//   SessionExchange: the same orders through the core in-process (no I/O), for reference.
#include <benchmark/benchmark.h>

#include <array>

#include "core/session.h"
#include "protocol/frame.h"
#include "support/fd_peer.h"
#include "support/sim_process.h"

namespace {

std::array<uint8_t, 36> request(uint16_t order, uint16_t w2) {
    std::array<uint8_t, 36> b{};
    frame::putWord(b.data(), 0, frame::kSync);
    frame::putWord(b.data(), 1, order);
    frame::putWord(b.data(), 2, w2);
    return b;
}

void TcpExchange(benchmark::State& state) {
    test::SimProcess sim({"--tcp", "0"});
    test::FdPeer peer = test::FdPeer::tcp(sim.tcpPort());
    if (!sim.ready() || !peer.valid()) {
        state.SkipWithError("cannot reach velmora-sim");
        return;
    }
    const auto req = request(uint16_t(state.range(0)), 1);
    uint8_t answer[36];
    for (auto _ : state) {
        if (!peer.send(req.data(), req.size()) || peer.readInto(answer, 36, 5000) != 36) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(answer);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(TcpExchange)->Arg(5)->Arg(3)->ArgName("order")->UseRealTime()->MinTime(2.0);

void SessionExchange(benchmark::State& state) {
    vsim::Sensor sensor;
    vsim::FaultPlan faults;
    vsim::Session session(sensor, faults);
    const auto req = request(uint16_t(state.range(0)), 1);
    std::vector<vsim::Reply> out;
    out.reserve(4);
    for (auto _ : state) {
        out.clear();
        session.receive(req.data(), req.size(), 0, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(SessionExchange)->Arg(5)->Arg(3)->ArgName("order");

}  // namespace

BENCHMARK_MAIN();

// How many exchanges the simulator sustains.
//   TcpExchange: a blocking client sends one 36-byte request to a running velmora-sim over
//                loopback TCP and waits for the whole answer before the next one, as the
//                program does. items_per_second is exchanges per second.
//   SessionExchange: the same orders through the core in-process (no I/O), for reference.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/session.h"
#include "link/frame.h"

namespace {

std::array<uint8_t, 36> request(uint16_t order, uint16_t w2) {
    std::array<uint8_t, 36> b{};
    frame::putWord(b.data(), 0, frame::kSync);
    frame::putWord(b.data(), 1, order);
    frame::putWord(b.data(), 2, w2);
    return b;
}

// A velmora-sim process serving TCP on a free port, for the length of one benchmark.
struct SimServer {
    pid_t pid = -1;
    int port = -1;
    SimServer() {
        int out[2];
        if (::pipe(out) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::execl(VELMORA_SIM_EXE, VELMORA_SIM_EXE, "--tcp", "0", "--print-port", nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        char line[32] = {};
        size_t n = 0;
        while (n + 1 < sizeof line && ::read(out[0], line + n, 1) == 1 && line[n] != '\n') ++n;
        port = std::atoi(line);
        ::close(out[0]);  // later lines go nowhere; the simulator ignores a broken stdout
    }
    ~SimServer() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

bool readAll(int fd, uint8_t* buf, size_t n) {
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, buf + got, n - got);
        if (r <= 0) return false;
        got += size_t(r);
    }
    return true;
}

void TcpExchange(benchmark::State& state) {
    ::signal(SIGPIPE, SIG_IGN);
    SimServer sim;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(sim.port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (sim.port <= 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        state.SkipWithError("cannot reach velmora-sim");
        ::close(fd);
        return;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const auto req = request(uint16_t(state.range(0)), 1);
    uint8_t answer[36];
    for (auto _ : state) {
        if (::write(fd, req.data(), req.size()) != 36 || !readAll(fd, answer, 36)) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(answer);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    ::close(fd);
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

// Echo exchanges per second against a peer that answers at once: over a loopback TCP
// connection and over a pseudo-terminal. The peer runs in a thread of its own, so the
// figures include the link's real waits in the event loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "link/connect.h"
#include "link/exchange.h"
#include "link/frame.h"
#include "link/request.h"
#include "link/state.h"
#include "peer.h"

using namespace velmora;

namespace {

void runEchoes(benchmark::State& state) {
    order = 1;
    for (auto _ : state) {
        FillTxBuf(1, 1, 0, 0);
        SendRequest(kTcpWriteTimeoutMs);
        CheckEcho(18);
        if (comecho != 1) {
            state.SkipWithError("echo failed");
            break;
        }
    }
    state.counters["exchanges/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EchoOverPty(benchmark::State& state) {
    int master = -1, slave = -1;
    char name[64];
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::atomic<bool> stop{false};
    std::thread peer(echoPeer, master, &stop);
    comprotocol = 0;
    baudrate = 4;
    std::snprintf(comDevice, sizeof comDevice, "%s", name);
    InitRS232();
    if (ret < 0) state.SkipWithError(szStatus);
    else runEchoes(state);
    CloseSerialPort();
    comDevice[0] = '\0';
    stop = true;
    peer.join();
    ::close(master);
    ::close(slave);
}

void BM_EchoOverTcp(benchmark::State& state) {
    // The peer listens on a plain socket in its thread; the link connects as always.
    const int lfd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(lfd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(lfd, 1) != 0 ||
        ::getsockname(lfd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        state.SkipWithError("no loopback socket");
        ::close(lfd);
        return;
    }
    std::atomic<bool> stop{false};
    std::thread peer([lfd, &stop] {
        const int fd = ::accept(lfd, nullptr, nullptr);
        if (fd < 0) return;
        echoPeer(fd, &stop);
        ::close(fd);
    });
    comprotocol = 1;
    std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
    portNum = ntohs(addr.sin_port);
    InitTCP_IP();
    if (ret < 0) state.SkipWithError(szStatus);
    else runEchoes(state);
    stop = true;
    CloseTcpConversation();
    ::shutdown(lfd, SHUT_RDWR);
    peer.join();
    ::close(lfd);
}

BENCHMARK(BM_EchoOverPty)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EchoOverTcp)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

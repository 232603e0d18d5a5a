// Echo exchanges per second against a peer that answers at once: over a loopback TCP
// connection and over a pseudo-terminal. The peer runs in a thread of its own, so the
// figures include the link's real waits in the event loop.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "link/connect.h"
#include "link/exchange.h"
#include "link/request.h"
#include "link/state.h"
#include "protocol/frame.h"
#include "support/fd_peer.h"
#include "support/pty_pair.h"

using namespace velmora;

namespace {

// The sensor's side: reads 36-byte requests from `end` and writes back their echo (header
// 0x00AA) at once, until `stop` is set or the stream ends. It looks at `stop` at least
// every 50 ms.
void echoPeer(test::FdPeer& end, const std::atomic<bool>& stop) {
    unsigned char req[frame::kBytes];
    size_t got = 0;
    while (!stop.load() && !end.closed()) {
        got += end.readInto(req + got, frame::kBytes - got, 50);
        if (got < frame::kBytes) continue;
        got = 0;
        req[1] = 0xAA;
        if (!end.send(req, frame::kBytes)) return;
    }
}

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
    test::PtyPair pty;
    if (!pty.ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::atomic<bool> stop{false};
    std::thread peer([&] { echoPeer(pty.master(), stop); });
    comprotocol = 0;
    baudrate = 4;
    std::snprintf(comDevice, sizeof comDevice, "%s", pty.device().c_str());
    InitRS232();
    if (ret < 0)
        state.SkipWithError(szStatus);
    else
        runEchoes(state);
    CloseSerialPort();
    comDevice[0] = '\0';
    stop = true;
    peer.join();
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
        test::FdPeer accepted = test::FdPeer::adopt(fd);
        echoPeer(accepted, stop);
    });
    comprotocol = 1;
    std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
    portNum = ntohs(addr.sin_port);
    InitTCP_IP();
    if (ret < 0)
        state.SkipWithError(szStatus);
    else
        runEchoes(state);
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

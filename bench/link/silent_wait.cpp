// CPU time the program spends in one 3.0 s wait for a sensor that never answers, over
// RS-232 (a pseudo-terminal nobody writes to) and over TCP (a loopback peer that accepts
// and stays silent). Prints the wall time and the process's CPU time for each wait.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <ctime>

#include "link/connect.h"
#include "link/exchange.h"
#include "link/request.h"
#include "link/state.h"
#include "protocol/frame.h"
#include "support/pty_pair.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

double cpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Sends a request and waits out the full limit; returns the CPU share of one core.
void measure(const char* what) {
    order = 8;
    FillTxBuf(8, 0, 0, 0);
    if (comprotocol == 1) bytesToRead = dataSize = frame::kBytes;
    SendRequest(kTcpWriteTimeoutMs);
    const double cpu0 = cpuSeconds();
    const double wall0 = ui::timer();
    WaitForAnswer(kAnswerLimit);
    const double cpu = cpuSeconds() - cpu0;
    const double wall = ui::timer() - wall0;
    std::printf("%-6s wait %.3f s  cpu %.4f s  = %.2f %% of one core  (bytesToRead %d)\n", what,
                wall, cpu, 100.0 * cpu / wall, int(bytesToRead));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    test::PtyPair pty;
    if (pty.ok()) {
        comprotocol = 0;
        std::snprintf(comDevice, sizeof comDevice, "%s", pty.device().c_str());
        InitRS232();
        if (ret == 0) measure("RS-232");
        CloseSerialPort();
    }

    const int lfd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(lfd, reinterpret_cast<sockaddr*>(&addr), len) == 0 && ::listen(lfd, 1) == 0 &&
        ::getsockname(lfd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        comprotocol = 1;
        std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
        portNum = ntohs(addr.sin_port);
        InitTCP_IP();  // the kernel completes the connection from the backlog
        if (ret == 0) measure("TCP");
        CloseTcpConversation();
    }
    ::close(lfd);
    return 0;
}

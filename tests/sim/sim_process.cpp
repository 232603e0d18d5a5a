/*
 * Runs the simulator as a child process on two pipes, one for control commands to its stdin and
 * one for the lines it prints, and gives tests the client's end of its socket or terminal. The
 * constructor reads lines up to "ready". After that, control() and waitForNewPty() take lines from
 * the same buffered stream, so a line read by one is gone for the other. Peer owns a single
 * descriptor, and its timed reads poll against a deadline fixed at the start of the call.
 */
#include "sim_process.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace vsim::test {

namespace {

using Clock = std::chrono::steady_clock;

// Stops at 0 because poll() takes a negative timeout as "wait for ever", while 0 makes it look
// once and return.
int msLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

}  // namespace

SimProcess::SimProcess(std::vector<std::string> args) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    args.insert(args.begin(), VELMORA_SIM_EXE);
    args.push_back("--print-port");
    args.push_back("--stdin");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        // The pointers lead into the strings of args, which must not change from here to execv().
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // The parent has closed its copies of the child's ends. With the write end of the child's
    // stdout still open here, readLine() would not see the end of the stream when the child exits.
    in_ = toChild[1];
    out_ = fromChild[0];

    const bool tcp = [&] {
        for (const std::string& a : args)
            if (a == "--tcp") return true;
        return false;
    }();
    for (;;) {
        // The 5 seconds hold for each line, not for the whole start. An empty result, from a
        // timeout or the child's end, leaves the loop too.
        const std::string line = readLine(5000);
        if (line.empty() || line == "ready") break;
        // The port is the first line without a space: "40123" sets it, "pty /dev/pts/3" does not.
        if (tcp && port_ < 0 && line.find(' ') == std::string::npos) port_ = std::stoi(line);
        if (line.rfind("pty ", 0) == 0) pty_ = line.substr(4);
    }
}

SimProcess::~SimProcess() {
    // After a failed fork pid_ is -1, and kill() with -1 would signal every process the user may
    // signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status;
        ::waitpid(pid_, &status, 0);
    }
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
}

std::string SimProcess::readLine(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Looks in the buffer before polling, since one read can bring several lines: of "ok\npty
        // x\n" the second stays here, where poll() cannot see it.
        const size_t nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        pollfd p{out_, POLLIN, 0};
        // A line begun but not finished in time stays buffered for the next call.
        if (::poll(&p, 1, msLeft(end)) <= 0) return {};
        char buf[512];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) return {};
        buffered_.append(buf, size_t(n));
    }
}

std::string SimProcess::control(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(in_, text.data(), text.size()) != ssize_t(text.size())) return "error write";
    for (;;) {
        const std::string reply = readLine(5000);
        if (reply.empty()) return "error no reply";
        if (reply.rfind("pty ", 0) == 0) pty_ = reply.substr(4);
        if (reply.rfind("ok", 0) == 0 || reply.rfind("error", 0) == 0) return reply;
    }
}

bool SimProcess::waitForNewPty(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const std::string line = readLine(msLeft(end));
        if (line.empty()) return false;
        if (line.rfind("pty ", 0) == 0) {
            pty_ = line.substr(4);
            return true;
        }
    }
}

Peer Peer::tcp(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return Peer();
    }
    // Small writes go out at once instead of waiting for earlier ones to be acknowledged, which
    // would blur the pauses a test puts between pieces.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return Peer(fd);
}

Peer Peer::serial(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Peer();
    termios t;
    // Raw mode, because the terminal's default would hold input back until a newline, echo it and
    // treat some byte values as control characters.
    if (::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    return Peer(fd);
}

Peer& Peer::operator=(Peer&& o) noexcept {
    // Without this check, assigning a Peer to itself would close its own descriptor.
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

Peer::~Peer() {
    if (fd_ >= 0) ::close(fd_);
}

void Peer::send(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

std::vector<uint8_t> Peer::readExactly(size_t n, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    std::vector<uint8_t> got;
    while (got.size() < n) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, msLeft(end)) <= 0 || !(p.revents & POLLIN)) break;
        uint8_t buf[512];
        // Takes no more than is still wanted: for n = 600 at most 512 bytes, then the rest, and
        // any surplus waits for the next call.
        const ssize_t r = ::read(fd_, buf, std::min(sizeof buf, n - got.size()));
        if (r <= 0) break;
        got.insert(got.end(), buf, buf + r);
    }
    return got;
}

std::vector<uint8_t> Peer::readFor(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    std::vector<uint8_t> got;
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        // Arriving data does not end the wait; the call lasts the full time unless the other side
        // closes.
        if (::poll(&p, 1, msLeft(end)) <= 0 || !(p.revents & POLLIN)) break;
        uint8_t buf[512];
        const ssize_t r = ::read(fd_, buf, sizeof buf);
        if (r <= 0) break;
        got.insert(got.end(), buf, buf + r);
    }
    return got;
}

bool Peer::hungUp(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, msLeft(end)) <= 0) return false;
        if (p.revents & (POLLHUP | POLLERR)) return true;
        uint8_t buf[512];
        const ssize_t r = ::read(fd_, buf, sizeof buf);
        // A closed socket shows as a read of 0 bytes, a closed terminal can also show as an error.
        // Data that arrives before is thrown away.
        if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) return true;
    }
}

}  // namespace vsim::test

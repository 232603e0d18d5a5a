// The C library's poll() is called here, in a translation unit of its own: the program
// has a global of that name in namespace velmora.
#include "support/sim_process.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>

#include "support/child_process.h"
#include "support/deadline.h"

namespace test {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

SimProcess::SimProcess(std::vector<std::string> args, int startMs) {
    // Sockets rather than pipes: a command written to a simulator that has died fails with
    // an error instead of a SIGPIPE that would end the whole test run.
    int toChild[2], fromChild[2];
    // Both pairs are close-on-exec, so the simulator keeps only the copies that dup2 makes on its
    // standard input and output, which do not inherit that flag.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, toChild) != 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fromChild) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    // The argument list must be complete before argv is filled: argv holds pointers into these
    // strings, and a later insertion could move them.
    args.insert(args.begin(), VELMORA_SIM_EXE);
    args.push_back("--print-port");
    args.push_back("--stdin");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Taken before the fork, since getpid() in the child would return the child's own number.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        if (!tieToParent(parent)) ::_exit(127);
        ::dup2(toChild[1], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[1]);
    ::close(fromChild[1]);
    // The child's ends are closed on this side by now. Were fromChild[1] still open here, reading
    // out_ would never report the end of output when the simulator exits.
    in_ = toChild[0];
    out_ = fromChild[0];
    // After a failed fork the two descriptors are already stored, so stop() still closes them;
    // ready_ stays false.
    if (pid_ < 0) return;

    // One deadline covers the whole start-up, not each line: every readLine() gets only the time
    // that is left.
    const auto end = Clock::now() + std::chrono::milliseconds(startMs);
    for (;;) {
        const std::string line = readLine(msLeft(end));
        if (line.empty()) break;  // refused to start, or too slow
        if (line == "ready") {
            ready_ = true;
            break;
        }
        startup_.push_back(line);
        // The port is whatever follows the last space, so "tcp 4001" gives 4001.
        if (startsWith(line, "tcp ")) port_ = std::stoi(line.substr(line.rfind(' ') + 1));
        if (startsWith(line, "pty ")) pty_ = line.substr(4);
    }
}

SimProcess::~SimProcess() {
    if (stopped_) return;
    const std::string problem = stop();
    if (!problem.empty()) reportChildProblem(problem);
}

// Asks for an end with SIGTERM, drains the output until it closes or the time runs out, then reaps
// the process and closes the descriptors. The outcome is kept in ending_, so the destructor and
// repeated calls do not signal or wait again.
std::string SimProcess::stop(int ms) {
    if (stopped_) return ending_;
    stopped_ = true;
    if (in_ >= 0) ::close(in_);
    in_ = -1;
    // Reached when a socket pair or the fork failed. The test also keeps kill() from getting -1,
    // which would signal every process the user may signal.
    if (pid_ <= 0) {
        ending_ = "velmora-sim could not be started";
    } else {
        ::kill(pid_, SIGTERM);
        // It ends cleanly on SIGTERM (removing its symlink); its output closing says so.
        // One that hangs is killed rather than holding up the test run.
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        bool ended = false;
        // Leftover output is read and thrown away, because only a read returning 0 or an error
        // shows that the other end has closed. Each poll waits for what remains of the deadline.
        while (!ended) {
            pollfd p{out_, POLLIN, 0};
            const int r = ::poll(&p, 1, msLeft(end));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            char drop[512];
            ended = ::read(out_, drop, sizeof drop) <= 0;
        }
        // Sent before waitpid(), which has no time limit and would otherwise wait on a simulator
        // that ignored SIGTERM.
        if (!ended) ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        ending_ = ended ? exitProblem("velmora-sim", status)
                        : "velmora-sim did not end within " + std::to_string(ms) +
                              " ms of SIGTERM and was killed";
        pid_ = -1;
    }
    if (out_ >= 0) ::close(out_);
    out_ = -1;
    return ending_;
}

// Returns the next line without its newline. Bytes beyond it stay in buffered_ for the next call,
// as does an unfinished line when time runs out. Complete lines already buffered are returned
// without polling, even when no time is left. An empty result can mean a timeout, closed output or
// a blank line.
std::string SimProcess::readLine(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const size_t nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        if (out_ < 0) return {};
        pollfd p{out_, POLLIN, 0};
        const int r = ::poll(&p, 1, msLeft(end));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return {};
        char buf[512];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        buffered_.append(buf, size_t(n));
    }
}

std::string SimProcess::control(const std::string& line, int ms) {
    const std::string text = line + "\n";
    // MSG_NOSIGNAL turns a write to a dead simulator into an error return instead of SIGPIPE; a
    // partial write counts as failure too.
    if (in_ < 0 || ::send(in_, text.data(), text.size(), MSG_NOSIGNAL) != ssize_t(text.size()))
        return "error simulator not running";
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const std::string reply = readLine(msLeft(end));
        if (reply.empty()) return "error no reply";
        if (startsWith(reply, "pty ")) pty_ = reply.substr(4);
        if (startsWith(reply, "ok") || startsWith(reply, "error")) return reply;
    }
}

// The space put before the reply lets the search demand one before the key, so "tick" is not found
// inside a longer key. In " ok tick=12" the match is at 3, and 3 + 4 + 2 = 9 is where the number
// starts.
long long SimProcess::status(const std::string& key) {
    const std::string reply = " " + control("status");
    const size_t at = reply.find(" " + key + "=");
    if (!startsWith(reply, " ok") || at == std::string::npos) return -1;
    try {
        return std::stoll(reply.substr(at + key.size() + 2));
    } catch (const std::exception&) {
        return -1;
    }
}

bool SimProcess::waitForStatus(const std::string& key, long long value, int ms) {
    // Each question waits for its answer, so this asks as fast as the simulator answers.
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    // The question is asked at least once, even when ms is 0.
    do {
        if (status(key) == value) return true;
    } while (Clock::now() < end);
    return false;
}

// Lines other than "pty " ones are dropped on the way. An announcement that control() has already
// consumed is not seen again here, though ptyPath() then holds the new name.
bool SimProcess::waitForNewPty(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const std::string line = readLine(msLeft(end));
        if (line.empty()) return false;
        if (startsWith(line, "pty ")) {
            pty_ = line.substr(4);
            return true;
        }
    }
}

}  // namespace test

/*
 * Runs mosquitto as a child process and collects its output on a reader thread. start() gives up
 * the held port, forks and waits until the log says the broker runs; stop() ends and reaps the
 * child, joins the thread and holds the port again, so the two can alternate. The mutex guards the
 * log and the end-of-output flag, which both threads use.
 */
#include "support/broker_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <vector>

#include "support/child_process.h"
#include "support/deadline.h"

namespace test {

BrokerProcess::BrokerProcess(std::string dir, std::string config)
    : dir_(std::move(dir)), config_(std::move(config)), hold_(std::make_unique<ClosedPort>()) {
    port_ = hold_->port();
}

BrokerProcess::~BrokerProcess() {
    if (pid_ <= 0) return;
    const std::string problem = stop();
    if (!problem.empty()) reportChildProblem(problem);
}

bool BrokerProcess::start(int ms) {
    if (pid_ > 0 || port_ <= 0) return false;
    const std::string conf = dir_ + "/mosquitto.conf";
    {
        // Started by root, mosquitto would become the user "mosquitto", who cannot read
        // the test's private folder; it stays whoever runs the test.
        const passwd* me = ::getpwuid(::getuid());
        std::ofstream f(conf);
        if (me != nullptr) f << "user " << me->pw_name << "\n";
        f << "listener " << port_ << " 127.0.0.1\n"
          << config_ << "\npersistence_location " << dir_ << "/\nlog_dest stderr\n";
        if (!f) return false;
    }
    int out[2];
    // Close-on-exec leaves the broker only its stdout and stderr copies, so the reader sees the
    // end of output once those are closed.
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    std::vector<std::string> args{"mosquitto", "-c", conf};
    // Built before the fork: in a program with threads, the child should not allocate memory
    // between fork and exec.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    {
        std::lock_guard<std::mutex> lock(m_);
        // Otherwise the " running" of an earlier run would satisfy the wait below.
        log_.clear();
        outputClosed_ = false;
    }
    hold_.reset();  // the broker binds the port now; the test held it up to here
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        if (!tieToParent(parent)) ::_exit(127);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid_ < 0) {
        ::close(out[0]);
        return false;
    }
    reader_ = std::thread([this, fd = out[0]] { drain(fd); });
    std::unique_lock<std::mutex> lock(m_);
    // Wakes on the message or on the end of output; a broker that ended counts as failed. After a
    // false from this wait pid_ is still set, so stop() has the child to collect.
    return said_.wait_for(lock, std::chrono::milliseconds(ms), [this] {
        return log_.find(" running") != std::string::npos || outputClosed_;
    }) && !outputClosed_;
}

void BrokerProcess::drain(int fd) {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Locked only after read() returns, so a silent broker does not block log().
        std::lock_guard<std::mutex> lock(m_);
        if (n <= 0) {
            outputClosed_ = true;
            said_.notify_all();
            break;
        }
        log_.append(buf, size_t(n));
        said_.notify_all();
    }
    ::close(fd);
}

std::string BrokerProcess::stop(int ms) {
    if (pid_ <= 0) return problem_;
    ::kill(pid_, SIGTERM);
    bool ended;
    {
        std::unique_lock<std::mutex> lock(m_);
        // The end of output stands for the end of the process, as it can be waited for with a time
        // limit, unlike waitpid().
        ended =
            said_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return outputClosed_; });
    }
    if (!ended) ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Must come before the next start(): assigning to a thread that is still joinable ends the
    // program.
    if (reader_.joinable()) reader_.join();
    problem_ = ended ? exitProblem("mosquitto", status)
                     : "mosquitto did not end within " + std::to_string(ms) +
                           " ms of SIGTERM and was killed";
    pid_ = -1;
    hold_ = std::make_unique<ClosedPort>(port_);
    return problem_;
}

std::string BrokerProcess::log() {
    std::lock_guard<std::mutex> lock(m_);
    return log_;
}

}  // namespace test

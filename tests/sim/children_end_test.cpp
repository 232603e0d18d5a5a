// Every child a test starts ends with the test process, however that ends: a test killed
// by the test runner or crashing leaves no simulator behind, serving on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>

#include "support/deadline.h"

namespace {

using test::Clock;

// Runs the orphaning parent in `mode` and returns its child's process id, once the parent
// has died of its SIGKILL; -1 when that did not happen.
long orphanOf(const char* mode) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return -1;  // the simulator gets no end of it
    const pid_t parent = ::fork();
    if (parent == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execl(ORPHANING_PARENT, ORPHANING_PARENT, mode, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buf[64];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buf, size_t(n));
    ::close(out[0]);
    int status = 0;
    while (::waitpid(parent, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    return text.empty() ? -1 : std::stol(text);
}

// Waits until the child `pid`, now this process's, has ended; false when `ms` pass first.
bool reaped(pid_t pid, int ms, int& status) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno != EINTR) return false;
        const int left = test::msLeft(end);
        if (left == 0) return false;
        const timespec t{left / 1000, long(left % 1000) * 1000000L};
        ::sigtimedwait(&chld, nullptr, &t);  // a child's end, or the deadline
    }
}

TEST(ChildrenOfATest, EndWhenTheTestProcessIsKilled) {
    // Orphans are handed to this process instead of the system's first, so it sees how they
    // ended. SIGCHLD stays blocked, to be waited for.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    ASSERT_EQ(::sigprocmask(SIG_BLOCK, &chld, nullptr), 0);

    for (const char* mode : {"sim", "qprocess"}) {
        SCOPED_TRACE(mode);
        const long orphan = orphanOf(mode);
        ASSERT_GT(orphan, 0);
        int status = 0;
        const bool ended = reaped(pid_t(orphan), 10000, status);
        EXPECT_TRUE(ended) << "velmora-sim outlived the test that started it";
        if (!ended) {
            ::kill(pid_t(orphan), SIGKILL);
            reaped(pid_t(orphan), 10000, status);
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }
}

}  // namespace

#include "support/child_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#ifdef VELMORA_TEST_PEERS_GTEST
#include <gtest/gtest.h>
#endif

namespace test {

bool tieToParent(pid_t parent) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return false;
    // The parent may have ended between fork and prctl: then this child was handed to
    // another process, and the signal would never come.
    return ::getppid() == parent;
}

std::string exitProblem(const std::string& name, int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0
                   ? std::string()
                   : name + " exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return name + " ended by signal " + std::to_string(WTERMSIG(status));
    return name + " ended with wait status " + std::to_string(status);
}

void reportChildProblem(const std::string& what) {
#ifdef VELMORA_TEST_PEERS_GTEST
    if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
        ADD_FAILURE() << what;
        return;
    }
#endif
    std::fprintf(stderr, "%s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace test

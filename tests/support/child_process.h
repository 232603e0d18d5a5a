// Children of a test: each ends with the test process, and each that should end well is
// ended so that it can say what went wrong (a sanitizer's report, a leak) and has its exit
// status checked.
//
// Plain POSIX, no Qt; child_qprocess.h does the same for a QProcess.
#pragma once

#include <sys/types.h>

#include <string>

namespace test {

// For the child, between fork and exec (async-signal-safe): SIGKILL arrives when the
// thread that forked it ends, as it does when the test process ends in whatever way, a
// crash or a kill by the test runner included. False when the test process has gone
// already, before the request took hold: the child must end at once.
bool tieToParent(pid_t parent);

// What waitpid's `status` says about the child `name`: empty when it exited with status 0,
// else how it ended ("NAME exited with status 1", "NAME ended by signal 6").
std::string exitProblem(const std::string& name, int status);

// A child that should have ended well did not: a failure of the running test (GoogleTest),
// or outside of any test (a benchmark) said on stderr, and the program aborts.
void reportChildProblem(const std::string& what);

}  // namespace test

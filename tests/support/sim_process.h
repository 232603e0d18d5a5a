// The simulator program velmora-sim as a separate process beside a test or a benchmark,
// with the ends a program would use: its loopback TCP port and its pseudo-terminal.
//
// Plain POSIX, no Qt: the simulator's own tests and the benchmarks use it too.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace test {

class SimProcess {
public:
    // Starts velmora-sim with `args` plus --print-port --stdin and reads its start-up lines
    // up to "ready" (at most `startMs`). It ends with the test process, whatever ends that.
    explicit SimProcess(std::vector<std::string> args, int startMs = 5000);
    // Stops it when stop() has not; anything but a clean end is reported as a failure
    // (reportChildProblem).
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // True when the simulator said "ready": everything it was asked to open is open.
    bool ready() const { return ready_; }
    pid_t pid() const { return pid_; }                   // -1 once stopped
    int tcpPort() const { return port_; }                // -1 without a TCP server
    const std::string& ptyPath() const { return pty_; }  // empty without a pseudo-terminal
    // The start-up lines as printed, "ready" excluded.
    const std::vector<std::string>& startupLines() const { return startup_; }

    // Sends one control command and returns its final "ok ..." or "error ..." line, or
    // "error no reply" when none comes within `ms`. Announcements of a new
    // pseudo-terminal seen meanwhile update ptyPath().
    std::string control(const std::string& line, int ms = 5000);
    // True when the command was accepted.
    bool ok(const std::string& line) { return control(line).rfind("ok", 0) == 0; }

    // The number after "key=" in the reply to "status", or -1 when there is none.
    long long status(const std::string& key);
    // Asks for "status" until "key=" shows `value`; false when `ms` passes first.
    bool waitForStatus(const std::string& key, long long value, int ms);
    // Measurements the simulator has made so far: one per data request or automatic tick.
    long long ticks() { return status("tick"); }

    // Waits up to `ms` for the announcement of a new pseudo-terminal.
    bool waitForNewPty(int ms);

    // Ends the simulator with SIGTERM, as a session's end does, and waits for it, killing
    // one that has not ended after `ms`. Returns how it ended: empty when it exited with
    // status 0, else what happened (a sanitizer's report ends it with another status). A
    // second call returns the first one's answer.
    std::string stop(int ms = 30000);

private:
    std::string readLine(int ms);  // empty when none comes in time

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffered_;
    bool ready_ = false;
    bool stopped_ = false;
    std::string ending_;
    int port_ = -1;
    std::string pty_;
    std::vector<std::string> startup_;
};

}  // namespace test

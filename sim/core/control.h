// The text control channel: one command per line, from stdin, a control port or the
// command line. Every command answers with one line starting "ok" or "error"; "help" and
// "faults" print their lines before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/faults.h"
#include "core/sensor.h"

namespace vsim {

struct ControlContext {
    Sensor& sensor;
    FaultPlan& faults;
    int autoPeriodMs;         // period of the automatic sending's measurements
    uint64_t partials = 0;    // partial requests dropped after an idle gap, all links
    uint64_t autoFrames = 0;  // automatic frames handed to a link
    uint64_t requests = 0;    // complete requests received, all links
    uint64_t backlog = 0;     // answer bytes not yet sent, all links
};

struct ControlResult {
    enum class Action { None, Disconnect, Inject, Quit };
    bool ok = true;
    std::string text;  // all lines of the answer, each ending in '\n'
    Action action = Action::None;
    std::vector<uint8_t> bytes;  // Inject: what to send
};

ControlResult runControl(const std::string& line, ControlContext& ctx);

}  // namespace vsim

#include "core/control.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace vsim {

namespace {

// The fault kinds come first, from their table; these are the other commands.
constexpr const char* kOtherCommands =
    "  faults                 list the fault rules\n"
    "  clear                  remove all fault rules and end silence\n"
    "  silent [on|off]        stop (or resume) answering; 'talk' = silent off\n"
    "  disconnect             close the connection now (the pseudo-terminal hangs up)\n"
    "  inject HEXBYTES        send bytes now, unasked\n"
    "  colour R G B           fixed target, reflectance per mille 0..1000\n"
    "  scene cycle            back to the cycling patches\n"
    "  seed N | noise N       noise seed and amplitude\n"
    "  trigger 0|1 | trigger cycle N   trigger input level, or toggle every N measurements\n"
    "  temp N                 temperature word\n"
    "  auto-rate HZ           measurements per second of the automatic sending\n"
    "  auto-word1 N           word 1 of the automatic frames (default 5)\n"
    "  dump ram|eeprom [FIRST [COUNT]]   parameter words, in decimal, on the ok line\n"
    "  stuck WORD VALUE|off   RAM parameter word WORD keeps VALUE whatever is written\n"
    "  status | help | quit\n";

constexpr size_t kHelpColumn = 35;  // where a fault's one-line help starts

std::string helpText() {
    std::string out = "commands:\n";
    for (const FaultKindInfo& k : faultKinds()) {
        std::string line = std::string("  ") + k.name + " " + k.usage;
        line.resize(std::max(line.size() + 3, kHelpColumn), ' ');
        out += line + k.help + "\n";
    }
    out +=
        "  (a fault applies to the answers of ORDER, a number or 'any', and ends in\n"
        "   [once|always|every K]: the next matching answer, all (default), every K-th)\n";
    return out + kOtherCommands;
}

bool toInt(const std::string& s, long lo, long hi, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

ControlResult fail(const std::string& msg) {
    ControlResult r;
    r.ok = false;
    r.text = "error " + msg + "\n";
    return r;
}

ControlResult done(const std::string& info = {}) {
    ControlResult r;
    r.text = info.empty() ? "ok\n" : "ok " + info + "\n";
    return r;
}

}  // namespace

ControlResult runControl(const std::string& line, ControlContext& ctx) {
    std::istringstream in(line);
    std::vector<std::string> t;
    for (std::string w; in >> w;) t.push_back(w);
    if (t.empty() || t[0][0] == '#') return done();
    const std::string& cmd = t[0];
    const size_t n = t.size() - 1;
    Sensor& s = ctx.sensor;

    if (findFaultKind(cmd)) {
        std::string err;
        if (!ctx.faults.add(line, err)) return fail(err);
        return done(ctx.faults.rules().back().describe());
    }
    if (cmd == "faults" && n == 0) {
        ControlResult r;
        for (const FaultRule& rule : ctx.faults.rules()) r.text += "  " + rule.describe() + "\n";
        for (int w = 0; w < kParamWords; ++w)
            if (s.stuckWords()[size_t(w)] >= 0)
                r.text += "  stuck " + std::to_string(w) + " " +
                          std::to_string(s.stuckWords()[size_t(w)]) + "\n";
        if (ctx.faults.silent()) r.text += "  silent\n";
        r.text += "ok\n";
        return r;
    }
    if (cmd == "clear" && n == 0) {
        ctx.faults.clear();
        for (int w = 0; w < kParamWords; ++w) s.setStuckWord(w, -1);
        ctx.faults.setSilent(false);
        return done();
    }
    if (cmd == "silent" && n <= 1) {
        if (n == 1 && t[1] != "on" && t[1] != "off") return fail("usage: silent [on|off]");
        ctx.faults.setSilent(n == 0 || t[1] == "on");
        return done(ctx.faults.silent() ? "silent" : "talking");
    }
    if (cmd == "talk" && n == 0) {
        ctx.faults.setSilent(false);
        return done("talking");
    }
    if (cmd == "disconnect" && n == 0) {
        ControlResult r = done();
        r.action = ControlResult::Action::Disconnect;
        return r;
    }
    if (cmd == "inject") {
        std::string hex;
        for (size_t i = 1; i < t.size(); ++i) hex += t[i];
        ControlResult r = done();
        if (!parseHex(hex, r.bytes)) return fail("usage: inject HEXBYTES");
        r.action = ControlResult::Action::Inject;
        return r;
    }
    if ((cmd == "colour" || cmd == "color") && n == 3) {
        long c[3];
        for (int i = 0; i < 3; ++i)
            if (!toInt(t[1 + i], 0, 1000, c[i])) return fail("colour takes R G B in 0..1000");
        s.scene().setFixed({int(c[0]), int(c[1]), int(c[2])});
        return done();
    }
    if (cmd == "scene" && n == 1 && t[1] == "cycle") {
        s.scene().setCycle();
        return done();
    }
    if (cmd == "seed" && n == 1) {
        long v;
        if (!toInt(t[1], 0, 0x7FFFFFFF, v)) return fail("bad seed");
        s.scene().setSeed(uint64_t(v));
        return done();
    }
    if (cmd == "noise" && n == 1) {
        long v;
        if (!toInt(t[1], 0, 4095, v)) return fail("noise takes 0..4095");
        s.scene().setNoise(int(v));
        return done();
    }
    if (cmd == "trigger" && n == 1) {
        if (t[1] == "1" || t[1] == "high")
            s.setTriggerInput(true);
        else if (t[1] == "0" || t[1] == "low")
            s.setTriggerInput(false);
        else
            return fail("usage: trigger 0|1");
        return done();
    }
    if (cmd == "trigger" && n == 2 && t[1] == "cycle") {
        long v;
        if (!toInt(t[2], 0, 1000000, v)) return fail("usage: trigger cycle N");
        s.setTriggerCycle(int(v));
        return done();
    }
    if (cmd == "temp" && n == 1) {
        long v;
        if (!toInt(t[1], 0, 65535, v)) return fail("temp takes 0..65535");
        s.setTemperature(int(v));
        return done();
    }
    if (cmd == "auto-rate" && n == 1) {
        long v;
        if (!toInt(t[1], 1, 1000, v)) return fail("auto-rate takes 1..1000 per second");
        ctx.autoPeriodMs = int(1000 / v);
        return done();
    }
    if (cmd == "auto-word1" && n == 1) {
        long v;
        if (!toInt(t[1], 0, 65535, v)) return fail("auto-word1 takes 0..65535");
        s.setAutoOrderWord(uint16_t(v));
        return done();
    }
    if (cmd == "dump" && n >= 1 && n <= 3 && (t[1] == "ram" || t[1] == "eeprom")) {
        long first = 0, count = kParamWords;
        if (n >= 2 && !toInt(t[2], 0, kParamWords - 1, first))
            return fail("dump: FIRST is a parameter word 0..246");
        if (n == 2) count = kParamWords - first;
        if (n == 3 && !toInt(t[3], 1, kParamWords - first, count))
            return fail("dump: COUNT runs from 1 to the end of the 247 words");
        const ParamImage& words = t[1] == "ram" ? s.ram() : s.eeprom().params;
        std::string out;
        for (long w = first; w < first + count; ++w)
            out += (w == first ? "" : " ") + std::to_string(words[size_t(w)]);
        return done(out);
    }
    if (cmd == "stuck" && n == 2) {
        long word, value = -1;
        if (!toInt(t[1], 0, kParamWords - 1, word) ||
            (t[2] != "off" && !toInt(t[2], 0, 65535, value)))
            return fail("usage: stuck WORD VALUE|off (WORD 0..246, VALUE 0..65535)");
        s.setStuckWord(int(word), int(value));
        return done();
    }
    if (cmd == "status" && n == 0) {
        std::ostringstream o;
        o << "baud=" << baudOfIndex(s.baudIndex()) << " auto=" << (s.autoSending() ? 1 : 0)
          << " eeprom-reads=" << (s.readsFromEeprom() ? 1 : 0) << " tick=" << s.tick()
          << " scene=" << (s.scene().isFixed() ? "fixed" : "cycle")
          << " trigger-input=" << (s.triggerInputAt(s.tick()) ? 1 : 0)
          << " temp=" << s.temperature() << " auto-word1=" << s.autoOrderWord()
          << " faults=" << ctx.faults.rules().size() << " silent=" << (ctx.faults.silent() ? 1 : 0)
          << " partials=" << ctx.partials << " autoframes=" << ctx.autoFrames
          << " requests=" << ctx.requests << " backlog=" << ctx.backlog;
        return done(o.str());
    }
    if (cmd == "help") {
        ControlResult r;
        r.text = helpText() + "ok\n";
        return r;
    }
    if (cmd == "quit" && n == 0) {
        ControlResult r = done();
        r.action = ControlResult::Action::Quit;
        return r;
    }
    return fail("unknown command '" + cmd + "' (try help)");
}

}  // namespace vsim

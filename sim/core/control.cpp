/*
 * Runs one line of text as a command on the simulated sensor and its fault plan, and returns the
 * answer text. runControl splits the line into words and tries the fault kinds first, then a table
 * that maps each other command word to its routine. A routine changes the sensor, the plan or the
 * context directly, and hands back a result, or nothing when the words don't fit its forms. The
 * last line of an answer starts with "ok" or "error". Closing the connection, quitting and sending
 * bytes are not done here: the result names the action and the caller carries it out.
 */
#include "core/control.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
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
        // Pads with spaces up to the help column, but leaves a gap of at least three: a line of 20
        // characters grows to 35, one of 40 to 43, so a long usage pushes its help to the right
        // instead of being cut.
        line.resize(std::max(line.size() + 3, kHelpColumn), ' ');
        out += line + k.help + "\n";
    }
    out +=
        "  (a fault applies to the answers of ORDER, a number or 'any', and ends in\n"
        "   [once|always|every K]: the next matching answer, all (default), every K-th)\n";
    return out + kOtherCommands;
}

// Reads a whole word as a decimal number in lo..hi, both included; `out` is written on success
// alone, so a caller's default survives a refusal.
bool toInt(const std::string& s, long lo, long hi, long& out) {
    // strtol would turn an empty word into 0 with nothing left over, which would pass the test
    // below.
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The end must be the end of the word, so "12x" is refused rather than read as 12.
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

// Leaves ok and action at their defaults; callers that want an action set it afterwards.
ControlResult done(const std::string& info = {}) {
    ControlResult r;
    r.text = info.empty() ? "ok\n" : "ok " + info + "\n";
    return r;
}

using Words = std::vector<std::string>;
// A command's answer, or none when its words are not one of its forms: then the line is
// answered as an unknown command.
using MaybeResult = std::optional<ControlResult>;

ControlResult withAction(ControlResult::Action action) {
    ControlResult r = done();
    r.action = action;
    return r;
}

// A command of one number in lo..hi: `set` takes it, `refusal` answers any other word.
template <class Set>
MaybeResult oneNumber(const Words& t, size_t n, long lo, long hi, const char* refusal, Set set) {
    // Must come before t[1] is read, since a bare command has no such word. A wrong count is no
    // form of the command, while a bad number gets the command's own refusal.
    if (n != 1) return std::nullopt;
    long v;
    if (!toInt(t[1], lo, hi, v)) return fail(refusal);
    set(v);
    return done();
}

// ---- one routine per command; t[0] is the command word, n the count of words after it ----

MaybeResult listFaults(const Words&, size_t n, ControlContext& ctx) {
    if (n != 0) return std::nullopt;
    const Sensor& s = ctx.sensor;
    ControlResult r;
    for (const FaultRule& rule : ctx.faults.rules()) r.text += "  " + rule.describe() + "\n";
    // A negative entry means the word is not stuck, so 0 is listed as a real stuck value.
    for (int w = 0; w < kParamWords; ++w)
        if (s.stuckWords()[size_t(w)] >= 0)
            r.text += "  stuck " + std::to_string(w) + " " +
                      std::to_string(s.stuckWords()[size_t(w)]) + "\n";
    if (ctx.faults.silent()) r.text += "  silent\n";
    r.text += "ok\n";
    return r;
}

MaybeResult clearFaults(const Words&, size_t n, ControlContext& ctx) {
    if (n != 0) return std::nullopt;
    ctx.faults.clear();
    // Stuck words live in the sensor, not in the fault plan, so clearing the plan would leave
    // them; -1 releases a word.
    for (int w = 0; w < kParamWords; ++w) ctx.sensor.setStuckWord(w, -1);
    ctx.faults.setSilent(false);
    return done();
}

MaybeResult silent(const Words& t, size_t n, ControlContext& ctx) {
    if (n > 1) return std::nullopt;
    if (n == 1 && t[1] != "on" && t[1] != "off") return fail("usage: silent [on|off]");
    // With no argument the first test decides and t[1], which does not exist then, is not read.
    ctx.faults.setSilent(n == 0 || t[1] == "on");
    return done(ctx.faults.silent() ? "silent" : "talking");
}

MaybeResult talk(const Words&, size_t n, ControlContext& ctx) {
    if (n != 0) return std::nullopt;
    ctx.faults.setSilent(false);
    return done("talking");
}

MaybeResult disconnect(const Words&, size_t n, ControlContext&) {
    if (n != 0) return std::nullopt;
    return withAction(ControlResult::Action::Disconnect);
}

MaybeResult inject(const Words& t, size_t, ControlContext&) {
    std::string hex;
    // The words are joined before parsing, so spaces may fall anywhere, even inside a byte:
    // "inject A A 55" gives the bytes AA 55.
    for (size_t i = 1; i < t.size(); ++i) hex += t[i];
    ControlResult r = withAction(ControlResult::Action::Inject);
    // A bare "inject" ends here too, because parseHex refuses a text without digits. On refusal r
    // is dropped whole, with its action.
    if (!parseHex(hex, r.bytes)) return fail("usage: inject HEXBYTES");
    return r;
}

MaybeResult colour(const Words& t, size_t n, ControlContext& ctx) {
    if (n != 3) return std::nullopt;
    long c[3];
    // All three numbers are checked before the scene is touched, so a bad B does not leave a
    // half-set colour.
    for (int i = 0; i < 3; ++i)
        if (!toInt(t[1 + i], 0, 1000, c[i])) return fail("colour takes R G B in 0..1000");
    ctx.sensor.scene().setFixed({int(c[0]), int(c[1]), int(c[2])});
    return done();
}

MaybeResult scene(const Words& t, size_t n, ControlContext& ctx) {
    if (n != 1 || t[1] != "cycle") return std::nullopt;
    ctx.sensor.scene().setCycle();
    return done();
}

MaybeResult seed(const Words& t, size_t n, ControlContext& ctx) {
    return oneNumber(t, n, 0, 0x7FFFFFFF, "bad seed",
                     [&](long v) { ctx.sensor.scene().setSeed(uint64_t(v)); });
}

MaybeResult noise(const Words& t, size_t n, ControlContext& ctx) {
    return oneNumber(t, n, 0, 4095, "noise takes 0..4095",
                     [&](long v) { ctx.sensor.scene().setNoise(int(v)); });
}

MaybeResult trigger(const Words& t, size_t n, ControlContext& ctx) {
    Sensor& s = ctx.sensor;
    if (n == 1) {
        if (t[1] == "1" || t[1] == "high")
            s.setTriggerInput(true);
        else if (t[1] == "0" || t[1] == "low")
            s.setTriggerInput(false);
        else
            return fail("usage: trigger 0|1");
        return done();
    }
    if (n != 2 || t[1] != "cycle") return std::nullopt;
    long v;
    if (!toInt(t[2], 0, 1000000, v)) return fail("usage: trigger cycle N");
    s.setTriggerCycle(int(v));
    return done();
}

MaybeResult temp(const Words& t, size_t n, ControlContext& ctx) {
    return oneNumber(t, n, 0, 65535, "temp takes 0..65535",
                     [&](long v) { ctx.sensor.setTemperature(int(v)); });
}

MaybeResult autoRate(const Words& t, size_t n, ControlContext& ctx) {
    // The lower limit keeps the division off zero and the upper one keeps the period at 1 ms or
    // more. The division drops the remainder: 300 per second gives 3 ms, 600 gives 1 ms.
    return oneNumber(t, n, 1, 1000, "auto-rate takes 1..1000 per second",
                     [&](long v) { ctx.autoPeriodMs = int(1000 / v); });
}

MaybeResult autoWord1(const Words& t, size_t n, ControlContext& ctx) {
    return oneNumber(t, n, 0, 65535, "auto-word1 takes 0..65535",
                     [&](long v) { ctx.sensor.setAutoOrderWord(uint16_t(v)); });
}

MaybeResult dump(const Words& t, size_t n, ControlContext& ctx) {
    if (n < 1 || n > 3 || (t[1] != "ram" && t[1] != "eeprom")) return std::nullopt;
    long first = 0, count = kParamWords;
    if (n >= 2 && !toInt(t[2], 0, kParamWords - 1, first))
        return fail("dump: FIRST is a parameter word 0..246");
    // From FIRST to the end: FIRST 240 of the 247 words gives 7, words 240 to 246.
    if (n == 2) count = kParamWords - first;
    // FIRST has to be known by now, as it sets the limit: after FIRST 240 a COUNT of 8 is refused,
    // so the loop below stays inside the image.
    if (n == 3 && !toInt(t[3], 1, kParamWords - first, count))
        return fail("dump: COUNT runs from 1 to the end of the 247 words");
    const Sensor& s = ctx.sensor;
    const ParamImage& words = t[1] == "ram" ? s.ram() : s.eeprom().params;
    std::string out;
    for (long w = first; w < first + count; ++w)
        out += (w == first ? "" : " ") + std::to_string(words[size_t(w)]);
    return done(out);
}

MaybeResult stuck(const Words& t, size_t n, ControlContext& ctx) {
    if (n != 2) return std::nullopt;
    // "off" skips the parsing of the value, so this -1 reaches setStuckWord and releases the word.
    long word, value = -1;
    if (!toInt(t[1], 0, kParamWords - 1, word) || (t[2] != "off" && !toInt(t[2], 0, 65535, value)))
        return fail("usage: stuck WORD VALUE|off (WORD 0..246, VALUE 0..65535)");
    ctx.sensor.setStuckWord(int(word), int(value));
    return done();
}

MaybeResult status(const Words&, size_t n, ControlContext& ctx) {
    if (n != 0) return std::nullopt;
    Sensor& s = ctx.sensor;
    std::ostringstream o;
    o << "baud=" << baudOfIndex(s.baudIndex()) << " auto=" << (s.autoSending() ? 1 : 0)
      << " eeprom-reads=" << (s.readsFromEeprom() ? 1 : 0) << " tick=" << s.tick()
      << " scene=" << (s.scene().isFixed() ? "fixed" : "cycle")
      << " trigger-input=" << (s.triggerInputAt(s.tick()) ? 1 : 0) << " temp=" << s.temperature()
      << " auto-word1=" << s.autoOrderWord() << " faults=" << ctx.faults.rules().size()
      << " silent=" << (ctx.faults.silent() ? 1 : 0) << " partials=" << ctx.partials
      << " autoframes=" << ctx.autoFrames << " requests=" << ctx.requests
      << " backlog=" << ctx.backlog;
    return done(o.str());
}

// Ignores the words after it, so "help dump" also prints the full list.
MaybeResult help(const Words&, size_t, ControlContext&) {
    ControlResult r;
    r.text = helpText() + "ok\n";
    return r;
}

MaybeResult quit(const Words&, size_t n, ControlContext&) {
    if (n != 0) return std::nullopt;
    return withAction(ControlResult::Action::Quit);
}

// The commands other than the fault kinds, by their word.
struct Command {
    const char* word;
    // n is t.size() - 1. An empty result means the words are not a form of the command, and the
    // routine must have changed nothing by then.
    MaybeResult (*run)(const Words& t, size_t n, ControlContext& ctx);
};
// A word that is also a fault kind would not be reached here, since runControl looks those up
// first.
const Command kCommands[] = {
    {"faults", listFaults},
    {"clear", clearFaults},
    {"silent", silent},
    {"talk", talk},
    {"disconnect", disconnect},
    {"inject", inject},
    {"colour", colour},
    {"color", colour},
    {"scene", scene},
    {"seed", seed},
    {"noise", noise},
    {"trigger", trigger},
    {"temp", temp},
    {"auto-rate", autoRate},
    {"auto-word1", autoWord1},
    {"dump", dump},
    {"stuck", stuck},
    {"status", status},
    {"help", help},
    {"quit", quit},
};

}  // namespace

ControlResult runControl(const std::string& line, ControlContext& ctx) {
    std::istringstream in(line);
    Words t;
    for (std::string w; in >> w;) t.push_back(w);
    // Blank lines and # comments are answered "ok", so a script of commands still gets one answer
    // a line. The first character exists because >> yields no empty words.
    if (t.empty() || t[0][0] == '#') return done();
    const std::string& cmd = t[0];

    if (findFaultKind(cmd)) {
        std::string err;
        // The plan parses the whole line itself, not the split words, and supplies the error text.
        if (!ctx.faults.add(line, err)) return fail(err);
        // The new rule is the last in the plan; it is echoed as the plan understood it, in a form
        // that can be entered again.
        return done(ctx.faults.rules().back().describe());
    }
    for (const Command& c : kCommands) {
        if (cmd != c.word) continue;
        if (MaybeResult a = c.run(t, t.size() - 1, ctx)) return std::move(*a);
        // The word matched but its arguments did not, so "quit now" ends in the unknown-command
        // answer below.
        break;
    }
    return fail("unknown command '" + cmd + "' (try help)");
}

}  // namespace vsim

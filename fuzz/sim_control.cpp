// The simulator's control channel: any lines, then requests of every order answered under
// whatever fault plan the lines made.
// Input: text, one command a line.
#include <sstream>
#include <string>

#include "core/control.h"
#include "core/faults.h"
#include "core/sensor.h"
#include "core/session.h"
#include "fuzz_input.h"

using namespace vsim;

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void checkParseHex(const std::string& text) {
    std::vector<uint8_t> out = {0x5A};
    size_t digits = 0;
    bool others = false;
    for (char c : text) {
        if (isHexDigit(c))
            ++digits;
        else if (c != ' ' && c != ':' && c != '-')
            others = true;
    }
    const bool ok = parseHex(text, out);
    FUZZ_CHECK(ok == (!others && digits > 0 && digits % 2 == 0));
    if (ok)
        FUZZ_CHECK(out.size() == digits / 2);
    else
        FUZZ_CHECK(out.size() == 1 && out[0] == 0x5A);  // a refused text leaves `out` alone
}

void checkAnswerLines(const ControlResult& r) {
    FUZZ_CHECK(!r.text.empty() && r.text.back() == '\n');
    const size_t last = r.text.rfind('\n', r.text.size() - 2);
    const std::string tail = r.text.substr(last == std::string::npos ? 0 : last + 1);
    FUZZ_CHECK(tail.rfind(r.ok ? "ok" : "error", 0) == 0);  // the last line says how it went
    if (r.action == ControlResult::Action::Inject) FUZZ_CHECK(r.ok && !r.bytes.empty());
}

// A rule as listed reads back as the same rule.
void checkRuleRoundTrip(const FaultRule& rule) {
    FaultPlan again;
    std::string err;
    FUZZ_CHECK(again.add(rule.describe(), err));
    FUZZ_CHECK(again.rules().back().describe() == rule.describe());
}

std::vector<uint8_t> request(uint16_t order, uint16_t w2, uint16_t w3) {
    std::vector<uint8_t> r(frame::kBytes, 0);
    frame::putWord(r.data(), 0, frame::kSync);
    frame::putWord(r.data(), 1, order);
    frame::putWord(r.data(), 2, w2);
    frame::putWord(r.data(), 3, w3);
    return r;
}

void checkRepliesUnder(FaultPlan& faults, Sensor& sensor) {
    size_t extra = 0;
    size_t shortest = frame::kBytes;  // a cut rule may leave less than the frame
    size_t lost = 0;                  // each lose rule takes one byte at most
    for (const FaultRule& rule : faults.rules()) {
        if (rule.kind == FaultKind::Extra) extra += rule.extra.size();
        if (rule.kind == FaultKind::Insert) ++extra;
        if (rule.kind == FaultKind::Lose) ++lost;
        if (rule.kind == FaultKind::Cut && size_t(rule.value) < shortest)
            shortest = size_t(rule.value);
    }
    Session session(sensor, faults);
    static const uint16_t kOrders[][3] = {
        {1, 1, 0},  {2, 3, 0},   {3, 1, 0},       {4, 30, 0},  {5, 0, 0},  {6, 0, 0},
        {7, 0, 0},  {8, 0, 0},   {30, 0, 0},      {31, 0, 0},  {32, 0, 0}, {35, 0, 0},
        {50, 1, 0}, {180, 0, 0}, {182, 5888, 14}, {190, 1, 0}, {99, 0, 0}};
    int64_t now = 0;
    for (const auto& o : kOrders) {
        std::vector<Reply> replies;
        const std::vector<uint8_t> r = request(o[0], o[1], o[2]);
        session.receive(r.data(), r.size(), now += 1000, replies);
        for (const Reply& reply : replies) {
            FUZZ_CHECK(reply.order == o[0]);
            if (reply.close) FUZZ_CHECK(reply.bytes.empty());
            // Silent, dropped: nothing; else the 36 bytes, cut to the shortest cut rule at
            // most, less a byte a lose rule, and the extra and inserted bytes of the rules.
            FUZZ_CHECK(reply.bytes.empty() || (reply.bytes.size() + lost >= shortest &&
                                               reply.bytes.size() <= frame::kBytes + extra));
            FUZZ_CHECK(reply.delayMs >= 0);
            for (int p : reply.pieces) FUZZ_CHECK(p >= 1 && p <= 1024);
        }
        Reply tick;
        session.autoTick(tick);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Sensor sensor;
    FaultPlan faults;
    ControlContext ctx{sensor, faults, 100};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        checkParseHex(line);
        const size_t rulesBefore = faults.rules().size();
        const ControlResult r = runControl(line, ctx);
        checkAnswerLines(r);
        if (faults.rules().size() > rulesBefore) {  // one accepted rule at most
            FUZZ_CHECK(r.ok && faults.rules().size() == rulesBefore + 1);
            checkRuleRoundTrip(faults.rules().back());
        }
        FUZZ_CHECK(ctx.autoPeriodMs >= 1);
        if (r.action == ControlResult::Action::Quit) break;
    }
    checkRepliesUnder(faults, sensor);
    return 0;
}

/*
 * Turns lines of text into fault rules and runs those rules over an answer before a link sends it.
 * One table, faultKinds(), drives both halves: add() looks up the command word there, checks the
 * arguments against the table's ranges and stores a FaultRule, and apply() calls the table's
 * function for each rule that fires. Those functions edit the same Reply one after another, in the
 * order the rules were added, so that order affects the result. apply() also updates counters
 * inside the stored rules, so what it returns depends on the answers that came before.
 */
#include "core/faults.h"

#include <cstdlib>
#include <sstream>

namespace vsim {

namespace {

// strtol stops at the first character it cannot use, so the test on *end rejects "12x". A number
// too big for a long comes back clamped to the limit of long, which the range check then refuses.
// out is written only on success.
bool parseInt(const std::string& s, int lo, int hi, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

// Two digits per byte, high half first and no separators, so 0x0A gives "0A"; parseHex() can read
// the result back.
std::string hexOf(const std::vector<uint8_t>& bytes) {
    static const char* kHex = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : bytes) s += {kHex[b >> 4], kHex[b & 15]};
    return s;
}

using Field = FaultArg::Field;

void applyDrop(const FaultRule&, Reply& reply) { reply.bytes.clear(); }

void applyClose(const FaultRule&, Reply& reply) {
    reply.bytes.clear();
    reply.close = true;
}

// Added, not set: two firing delay rules of 100 and 50 make 150 ms.
void applyDelay(const FaultRule& r, Reply& reply) { reply.delayMs += r.value; }

// An index past the end changes nothing; an earlier rule may have shortened the answer. Inverting
// turns 0x5A into 0xA5.
void applyCorrupt(const FaultRule& r, Reply& reply) {
    if (r.value < int(reply.bytes.size()))
        reply.bytes[size_t(r.value)] =
            r.replace >= 0 ? uint8_t(r.replace) : uint8_t(~reply.bytes[size_t(r.value)]);
}

// Overwrites what an earlier split rule set, so the last one to fire decides both sizes and gap.
void applySplit(const FaultRule& r, Reply& reply) {
    reply.pieces = r.sizes;
    reply.pieceGapMs = r.value;
}

// Bytes after a dropped answer would be an answer of their own: only a real one grows.
void applyExtra(const FaultRule& r, Reply& reply) {
    if (!reply.bytes.empty()) reply.bytes.insert(reply.bytes.end(), r.extra.begin(), r.extra.end());
}

// The size test matters because resize() would otherwise pad a shorter answer with zero bytes.
void applyCut(const FaultRule& r, Reply& reply) {
    if (r.value < int(reply.bytes.size())) reply.bytes.resize(size_t(r.value));
}

// A frame one byte short or long: what a receiver that lost a byte on the line, or picked
// up a spurious one, hands on. A byte the answer does not have (it was cut, say) is not lost.
void applyLose(const FaultRule& r, Reply& reply) {
    if (r.value < int(reply.bytes.size())) reply.bytes.erase(reply.bytes.begin() + r.value);
}

// Before byte BYTE, or right after the last one; no further out, and never into a dropped
// answer.
void applyInsert(const FaultRule& r, Reply& reply) {
    if (!reply.bytes.empty() && r.value <= int(reply.bytes.size()))
        reply.bytes.insert(reply.bytes.begin() + r.value, uint8_t(r.replace));
}

// Fills the rule's fields from the arguments after ORDER as the kind lays them out. Numbers
// are checked before piece sizes, so a bad count or number gets the usage line.
bool parseArgs(const FaultKindInfo& k, const std::vector<std::string>& given, FaultRule& r,
               std::string& err) {
    const std::string name = k.name;
    if (k.args.empty() && !given.empty()) return err = name + " takes no arguments", false;
    // Arguments are matched by position, so a kind has to list its optional ones last. Split
    // requires one and allows two, so "3,4" and "3,4 50" both pass the count check.
    size_t required = 0;
    for (const FaultArg& a : k.args) required += a.optional ? 0 : 1;
    const std::string usage = "usage: " + name + " " + k.usage;
    if (given.size() < required || given.size() > k.args.size()) return err = usage, false;
    // Walks the kind's list, not the given words, so that a number left out still gets its absent
    // value: 20 for split's gap, -1 for corrupt's VALUE, which selects inversion.
    for (size_t i = 0; i < k.args.size(); ++i) {
        const FaultArg& a = k.args[i];
        if (a.field != Field::Value && a.field != Field::Replace) continue;
        int& field = a.field == Field::Value ? r.value : r.replace;
        if (i >= given.size())
            field = a.absent;
        else if (!parseInt(given[i], a.lo, a.hi, field))
            return err = usage, false;
    }
    for (size_t i = 0; i < given.size(); ++i) {
        const FaultArg& a = k.args[i];
        if (a.field == Field::Extra && !parseHex(given[i], r.extra)) return err = usage, false;
        if (a.field != Field::Sizes) continue;
        // An empty piece between commas, as in "3,,4", reaches parseInt() as an empty string and
        // is reported as a bad size.
        std::istringstream sizes(given[i]);
        for (std::string n; std::getline(sizes, n, ',');) {
            int v;
            if (!parseInt(n, a.lo, a.hi, v)) return err = "bad piece size '" + n + "'", false;
            r.sizes.push_back(v);
        }
        if (r.sizes.empty()) return err = name + " needs piece sizes", false;
    }
    return true;
}

}  // namespace

// Built on the first call and kept until the program ends, so pointers and references into it stay
// valid. The order inside each args list is the order of the typed words; parseArgs() and
// describe() both follow it.
const std::vector<FaultKindInfo>& faultKinds() {
    static const std::vector<FaultKindInfo> kinds = {
        {FaultKind::Drop,
         "drop",
         "ORDER",
         "the answer is not sent (the order still takes effect)",
         {},
         applyDrop},
        {FaultKind::Delay,
         "delay",
         "ORDER MS",
         "the answer waits MS; later answers queue behind it",
         {{Field::Value, 0, 3600000}},
         applyDelay},
        {FaultKind::Corrupt,
         "corrupt",
         "ORDER BYTE [VALUE]",
         "byte BYTE (0..35) is inverted, or set to VALUE",
         {{Field::Value, 0, 1023}, {Field::Replace, 0, 255, true}},
         applyCorrupt},
        {FaultKind::Split,
         "split",
         "ORDER N1,N2,... [GAP_MS]",
         "the answer leaves in pieces of these sizes, GAP_MS (20) apart",
         {{Field::Sizes, 1, 1024}, {Field::Value, 0, 60000, true, 20}},
         applySplit},
        {FaultKind::Extra,
         "extra",
         "ORDER HEXBYTES",
         "the bytes are appended to the answer",
         {{Field::Extra}},
         applyExtra},
        {FaultKind::Close,
         "close",
         "ORDER",
         "the connection is closed instead of answering",
         {},
         applyClose},
        {FaultKind::Cut,
         "cut",
         "ORDER N (1..1024 bytes)",
         "only the first N bytes of the answer are sent",
         {{Field::Value, 1, 1024}},
         applyCut},
        {FaultKind::Lose,
         "lose",
         "ORDER BYTE (0..35)",
         "byte BYTE is not sent: the answer leaves one byte short",
         {{Field::Value, 0, 35}},
         applyLose},
        {FaultKind::Insert,
         "insert",
         "ORDER BYTE VALUE (0..36, 0..255)",
         "VALUE is sent before byte BYTE (36: after the last)",
         {{Field::Value, 0, 36}, {Field::Replace, 0, 255}},
         applyInsert},
    };
    return kinds;
}

const FaultKindInfo& infoOf(FaultKind kind) {
    for (const FaultKindInfo& k : faultKinds())
        if (k.kind == kind) return k;
    return faultKinds().front();  // every kind has its entry
}

const FaultKindInfo* findFaultKind(const std::string& name) {
    for (const FaultKindInfo& k : faultKinds())
        if (name == k.name) return &k;
    return nullptr;
}

// nibble holds the first digit of a byte, or -1 while none is waiting. Separators are skipped even
// between the two digits of a byte, so "0:0" is the single byte 00.
bool parseHex(const std::string& text, std::vector<uint8_t>& out) {
    std::vector<uint8_t> bytes;
    int nibble = -1;
    for (char ch : text) {
        if (ch == ' ' || ch == ':' || ch == '-') continue;
        int v;
        if (ch >= '0' && ch <= '9')
            v = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            v = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            v = ch - 'A' + 10;
        else
            return false;
        if (nibble < 0) {
            nibble = v;
        } else {
            bytes.push_back(uint8_t(nibble << 4 | v));
            nibble = -1;
        }
    }
    // An odd number of digits leaves one waiting, so "1F:A" fails, as does text without digits.
    // out keeps its old content then.
    if (nibble >= 0 || bytes.empty()) return false;
    out = std::move(bytes);
    return true;
}

// For a rule built by add(), the result is text that add() accepts again. Defaults are spelled
// out: "split 50 3,4" is listed as "split 50 3,4 20 always". The progress in seen and spent is not
// shown.
std::string FaultRule::describe() const {
    const FaultKindInfo& k = infoOf(kind);
    std::ostringstream s;
    s << k.name << ' ' << (order < 0 ? std::string("any") : std::to_string(order));
    for (const FaultArg& a : k.args) {
        switch (a.field) {
            case Field::Value:
                if (value >= 0) s << ' ' << value;
                break;
            case Field::Replace:
                if (replace >= 0) s << ' ' << replace;
                break;
            case Field::Sizes:
                s << ' ';
                for (size_t i = 0; i < sizes.size(); ++i) s << (i ? "," : "") << sizes[i];
                break;
            case Field::Extra:
                s << ' ' << hexOf(extra);
                break;
        }
    }
    if (when == When::Once)
        s << " once";
    else if (when == When::Every)
        s << " every " << every;
    else
        s << " always";
    return s.str();
}

// The repetition clause is taken off the end first, so "corrupt 50 3 every 2" leaves "corrupt 50
// 3" for the steps below. The rule is stored as the last step, so a failed call leaves the plan
// unchanged.
bool FaultPlan::add(const std::string& text, std::string& err) {
    std::istringstream in(text);
    std::vector<std::string> t;
    for (std::string w; in >> w;) t.push_back(w);

    FaultRule r;
    // Trailing repetition clause.
    if (t.size() >= 2 && t[t.size() - 2] == "every") {
        if (!parseInt(t.back(), 1, 1000000, r.every)) {
            err = "every needs a count of 1 or more";
            return false;
        }
        r.when = FaultRule::When::Every;
        t.resize(t.size() - 2);
    } else if (!t.empty() && (t.back() == "once" || t.back() == "always")) {
        r.when = t.back() == "once" ? FaultRule::When::Once : FaultRule::When::Always;
        t.pop_back();
    }
    // Counted after the clause is gone, so "drop once" gets the usage line. The check also makes
    // t[1] and t.begin() + 2 valid below.
    if (t.size() < 2) {
        err = "usage: KIND ORDER [ARGS] [once|always|every K]";
        return false;
    }
    if (t[1] == "any" || t[1] == "*")
        r.order = -1;
    else if (!parseInt(t[1], 0, 65535, r.order)) {
        err = "bad order '" + t[1] + "'";
        return false;
    }
    const FaultKindInfo* k = findFaultKind(t[0]);
    if (!k) {
        err = "unknown fault '" + t[0] + "'";
        return false;
    }
    r.kind = k->kind;
    if (!parseArgs(*k, std::vector<std::string>(t.begin() + 2, t.end()), r, err)) return false;
    rules_.push_back(std::move(r));
    return true;
}

// False means the link has nothing to do: no answer bytes and no baud switch. A dropped answer
// still returns true, with empty bytes and newBaud intact.
bool FaultPlan::apply(int order, const Answer& answer, Reply& reply) {
    reply = Reply{};
    reply.order = order;
    reply.newBaud = answer.newBaud;
    if (answer.length == 0) return reply.newBaud >= 0;
    reply.bytes.assign(answer.bytes.begin(), answer.bytes.begin() + answer.length);
    // Silence is handled before the rules, so no rule counts this answer or is spent on it.
    if (silent_) {
        reply.bytes.clear();
        return true;
    }
    // Each rule works on what the previous ones left. Cutting a longer answer to 4 bytes and then
    // adding one extra byte sends 5; with the rules the other way round, 4 are sent.
    for (FaultRule& r : rules_) {
        if (r.spent || (r.order >= 0 && r.order != order)) continue;
        ++r.seen;
        // seen was just incremented, so "every 3" skips the first two matching answers and fires
        // on the third and the sixth.
        if (r.when == FaultRule::When::Every && r.seen % r.every != 0) continue;
        if (r.when == FaultRule::When::Once) r.spent = true;
        infoOf(r.kind).apply(r, reply);
    }
    // Done after the loop because a rule later than the split may still have emptied the answer.
    if (reply.close || reply.bytes.empty()) reply.pieces.clear();
    return true;
}

}  // namespace vsim

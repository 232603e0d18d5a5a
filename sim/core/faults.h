// The fault plan: rules that spoil the sensor's answers on purpose, so the program's
// time-out and echo paths can be exercised against a running sensor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/sensor.h"

namespace vsim {

// What a link has to do for one answer after the fault plan has had its say.
struct Reply {
    int order = -1;              // the order answered (50 for automatic frames)
    std::vector<uint8_t> bytes;  // empty: nothing is sent
    int delayMs = 0;             // wait this long before sending
    std::vector<int> pieces;     // send in pieces of these sizes (rest in a last piece)
    int pieceGapMs = 0;          // pause between pieces
    bool close = false;          // close the connection instead of answering
    int newBaud = -1;            // switch to this baud-rate index once the bytes are out
};

enum class FaultKind { Drop, Delay, Corrupt, Split, Extra, Close, Cut, Lose, Insert };

struct FaultRule {
    FaultKind kind = FaultKind::Drop;
    int order = -1;  // -1: every order
    enum class When { Once, Always, Every } when = When::Always;
    int every = 1;               // with When::Every, every k-th matching answer
    int value = 0;               // delay ms; split gap ms; cut length; corrupt, lose, insert:
                                 // the byte's index
    int replace = -1;            // corrupt: the byte's new value, -1 = inverted; insert: the
                                 // byte sent
    std::vector<int> sizes;      // split: piece sizes
    std::vector<uint8_t> extra;  // extra: bytes appended
    int seen = 0;                // matching answers so far
    bool spent = false;          // a once-rule that has fired

    std::string describe() const;
};

// One argument of a fault after its ORDER, and the rule field it fills.
struct FaultArg {
    enum class Field { Value, Replace, Sizes, Extra } field;
    int lo = 0, hi = 0;  // range of the number; Sizes: of each piece size
    bool optional = false;
    int absent = -1;  // an optional number left out; -1 is not listed by describe()
};

// A fault kind: everything the parser, describe(), the control channel's dispatch and its
// help text know about it. Adding a fault is one entry in faultKinds().
struct FaultKindInfo {
    FaultKind kind;
    const char* name;   // the command word
    const char* usage;  // what follows the name, for "usage: ..." and the help text
    const char* help;   // one line for the help text
    std::vector<FaultArg> args;
    void (*apply)(const FaultRule& rule, Reply& reply);  // what a firing rule does
};

// Every fault kind, in the order the help text lists them.
const std::vector<FaultKindInfo>& faultKinds();
const FaultKindInfo& infoOf(FaultKind kind);
// The kind with this command word, or null.
const FaultKindInfo* findFaultKind(const std::string& name);

class FaultPlan {
public:
    // Parses and adds one rule: KIND ORDER [ARGS] [once|always|every K], tokens separated by
    // blanks. ORDER is an order number or "any"; the default is "always". Each kind's
    // arguments and their ranges are its entry in faultKinds().
    bool add(const std::string& text, std::string& err);
    void clear() { rules_.clear(); }
    const std::vector<FaultRule>& rules() const { return rules_; }

    void setSilent(bool s) { silent_ = s; }
    bool silent() const { return silent_; }

    // Turns the sensor's answer into what the link sends. An order without answer
    // produces no reply and does not count for the rules.
    bool apply(int order, const Answer& answer, Reply& reply);

private:
    std::vector<FaultRule> rules_;
    bool silent_ = false;
};

// Parses hexadecimal bytes such as "00AA" or "00:aa:01" (blanks, ':' and '-' allowed).
bool parseHex(const std::string& text, std::vector<uint8_t>& out);

}  // namespace vsim

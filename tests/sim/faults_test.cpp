// The fault plan and the control commands, in-process.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "core/control.h"
#include "core/session.h"
#include "frames.h"

namespace vsim {
namespace {

using test::Bytes;
using test::echoOf;
using test::request;

// Each test gets its own sensor, fault plan and session. The session works on these same two
// objects, so a rule added through rule(), or a value set in the sensor, shows in what the next
// ask() returns.
class FaultPlanTest : public ::testing::Test {
protected:
    // Sends `count` requests of `order` and returns what came back for each.
    std::vector<Reply> ask(const Bytes& req, int count = 1) {
        // The result has at least one entry per request, so callers may take element 0 unchecked.
        // An unanswered request leaves a Reply without bytes, and a request with several replies
        // adds all of them in order.
        std::vector<Reply> all;
        for (int i = 0; i < count; ++i) {
            std::vector<Reply> out;
            // The time moves on by 1000 before each request and is never set back within a test,
            // so the session sees it only run forward, across calls of ask() too.
            session.receive(req.data(), req.size(), now += 1000, out);
            if (out.empty()) all.push_back(Reply{});  // no reply at all
            for (Reply& r : out) all.push_back(std::move(r));
        }
        return all;
    }
    void rule(const std::string& text) {
        std::string err;
        // ASSERT_TRUE needs a void function and, on failure, returns from this helper only. The
        // calling test goes on without the rule.
        ASSERT_TRUE(faults.add(text, err)) << text << ": " << err;
    }

    Sensor sensor;
    FaultPlan faults;
    // Members are built in the order they are declared, so sensor and faults must stay above the
    // session that takes them.
    Session session{sensor, faults};
    int64_t now = 0;
    // Order 3 is the usual request here. Rules for 3 or for any touch its answer, which has 36
    // bytes when no rule does.
    const Bytes read = request(3, {1});
};

// A rule counts the requests it matches from one: "drop 3 every 3" lets two answers through and
// drops the third and the sixth. Without a repetition word a rule acts always, and a rule for
// order 4 leaves order 3 alone.
TEST_F(FaultPlanTest, RepetitionOnceAlwaysEveryK) {
    struct Case {
        const char* rule;
        std::vector<bool> answered;
    } cases[] = {
        {"drop 3 once", {false, true, true, true, true, true}},
        {"drop 3 always", {false, false, false, false, false, false}},
        {"drop 3", {false, false, false, false, false, false}},
        {"drop 3 every 3", {true, true, false, true, true, false}},
        {"drop any every 2", {true, false, true, false, true, false}},
        {"drop 4 always", {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        // Rules add up, so the previous case's rule has to go before the next one is tried.
        faults.clear();
        rule(c.rule);
        std::vector<bool> got;
        // True stands for an answered request: both a reply emptied by a rule and the blank entry
        // from ask() count as false.
        for (const Reply& r : ask(read, 6)) got.push_back(!r.bytes.empty());
        EXPECT_EQ(got, c.answered) << c.rule;
    }
}

TEST_F(FaultPlanTest, EachKindChangesTheReplyAsItSays) {
    // The undisturbed answer is taken before any rule exists, and each expected value is built
    // from it. This needs the sensor to answer the same request with the same bytes every time.
    const Bytes good = ask(read)[0].bytes;
    ASSERT_EQ(good.size(), 36u);
    Bytes inverted5 = good, set0 = good, longer = good;
    const Bytes first35(good.begin(), good.begin() + 35), first1(good.begin(), good.begin() + 1);
    // The complement is computed as an int, so it is cut back to a byte: 0x0F would give 0xF0.
    // Corrupt without a value inverts the byte, with a value it overwrites it, as 127 does with
    // 0x7F below.
    inverted5[5] = uint8_t(~good[5]);
    set0[0] = 0x7F;
    longer.insert(longer.end(), {0xDE, 0xAD});

    // Pieces are kept as the rule lists them and need not add up to the answer: 1 and 2 cover
    // three of 36 bytes. A split without a gap gets 20 ms, while an explicit 0 stays 0.
    struct Case {
        const char* rule;
        Bytes bytes;
        int delayMs;
        std::vector<int> pieces;
        int gapMs;
        bool close;
    } cases[] = {
        {"delay 3 250", good, 250, {}, 0, false},
        {"corrupt 3 5", inverted5, 0, {}, 0, false},
        {"corrupt 3 0 127", set0, 0, {}, 0, false},
        {"corrupt 3 40", good, 0, {}, 0, false},  // past the answer: nothing to spoil
        {"split 3 10,10,16", good, 0, {10, 10, 16}, 20, false},
        {"split 3 1,2 0", good, 0, {1, 2}, 0, false},
        {"extra 3 DE:AD", longer, 0, {}, 0, false},
        {"close 3", {}, 0, {}, 0, true},
        {"cut 3 35", first35, 0, {}, 0, false},
        {"cut 3 1", first1, 0, {}, 0, false},
        {"cut 3 36", good, 0, {}, 0, false},  // no longer than that already
        {"cut 3 40", good, 0, {}, 0, false},
        {"drop 3", {}, 0, {}, 0, false},
    };
    for (const Case& c : cases) {
        faults.clear();
        rule(c.rule);
        const Reply r = ask(read)[0];
        EXPECT_EQ(r.bytes, c.bytes) << c.rule;
        EXPECT_EQ(r.delayMs, c.delayMs) << c.rule;
        EXPECT_EQ(r.pieces, c.pieces) << c.rule;
        // The gap has a meaning only together with pieces, so it is left unchecked for the other
        // kinds.
        if (!c.pieces.empty()) {
            EXPECT_EQ(r.pieceGapMs, c.gapMs) << c.rule;
        }
        EXPECT_EQ(r.close, c.close) << c.rule;
    }
}

// Delays add up, 100 + 50 = 150. The cut leaves 30 of 36 bytes and the extra two make 32, the
// first of them at index 30. Order 7 meets only the "any" delay and its own extra byte: 100 ms and
// 36 + 1 = 37 bytes.
TEST_F(FaultPlanTest, RulesCombineAndOnlyTheirOrderIsTouched) {
    rule("delay any 100");
    rule("delay 3 50");
    rule("extra 7 01");
    rule("cut 3 30");
    rule("extra 3 0102");  // rules act in their order: the cut answer gets the two bytes
    const Reply r3 = ask(read)[0];
    EXPECT_EQ(r3.delayMs, 150);
    EXPECT_EQ(r3.bytes.size(), 32u);
    EXPECT_EQ(r3.bytes[30], 0x01);
    const Reply id = ask(request(7))[0];
    EXPECT_EQ(id.delayMs, 100);
    EXPECT_EQ(id.bytes.size(), 37u);
}

// The answer to a row write is its echo, known byte for byte: bytes 6..35 of this one hold
// their own index, so a byte lost or added shows where it was.
TEST_F(FaultPlanTest, LoseAndInsertLeaveTheAnswerOneByteShortOrLong) {
    // Words are sent high byte first, so bytes 2 and 3 hold order 2, the one the rules below name.
    // The echo differs from the request in byte 1, where 0x55 comes back as 0xAA.
    const Bytes row = {0x00, 0x55, 0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                       0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                       0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23};
    // A position counts in the answer as the earlier rules left it, and insert puts its byte
    // before that position, or at the end when it equals the length. After "cut 2 10", losing byte
    // 20 finds nothing, inserting at 10 appends and makes 11 bytes, and inserting at 12 is already
    // past the end.
    struct Case {
        std::vector<const char*> rules;  // in the order given
        Bytes bytes;
    } cases[] = {
        {{"lose 2 0"}, Bytes{0xAA, 0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                             0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                             0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23}},
        {{"lose 2 20"},
         Bytes{0x00, 0xAA, 0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
               0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x15, 0x16, 0x17, 0x18,
               0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23}},
        {{"lose 2 35"},
         Bytes{0x00, 0xAA, 0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
               0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
               0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22}},
        {{"insert 2 0 255"},
         Bytes{0xFF, 0x00, 0xAA, 0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
               0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
               0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23}},
        {{"insert 2 17 90"},
         Bytes{0x00, 0xAA, 0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
               0x0D, 0x0E, 0x0F, 0x10, 0x5A, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
               0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23}},
        {{"insert 2 36 7"},
         Bytes{0x00, 0xAA, 0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
               0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
               0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x07}},
        {{"lose any 0", "lose any 0"},  // each rule loses one
         Bytes{0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
               0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
               0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23}},
        {{"lose 2 0", "insert 2 0 85"},  // in place of the first
         Bytes{0x55, 0xAA, 0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
               0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
               0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23}},
        {{"insert 2 36 1", "lose 2 35"},  // in place of the last
         Bytes{0x00, 0xAA, 0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
               0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
               0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x01}},
        {{"lose 2 35", "insert 2 36 1"},  // no byte 36 any more
         Bytes{0x00, 0xAA, 0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
               0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
               0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22}},
        {{"cut 2 10", "lose 2 20", "insert 2 10 1", "insert 2 12 2"},  // past the cut: nothing
         Bytes{0x00, 0xAA, 0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x01}},
        {{"drop 2", "insert 2 0 1"},  // a dropped answer stays so
         Bytes{}},
        {{"lose 7 0", "insert 7 0 1"},  // another order's rules
         Bytes{0x00, 0xAA, 0x00, 0x02, 0x00, 0x00, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
               0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
               0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23}},
    };
    for (const Case& c : cases) {
        faults.clear();
        std::string rules;
        // The rule texts are collected as well, so that a failure names the whole combination and
        // not just its last rule.
        for (const char* text : c.rules) rule(text), rules += std::string(text) + "; ";
        EXPECT_EQ(ask(row)[0].bytes, c.bytes) << rules;
    }
}

// The length alone tells whether the rule acted: 35 after a lose, 37 after an insert, 36
// otherwise. "lose any 20 every 3" therefore shows 35 only at the third request.
TEST_F(FaultPlanTest, LoseAndInsertOnceOrEveryKth) {
    struct Case {
        const char* rule;
        std::vector<size_t> lengths;
    } cases[] = {
        {"lose 3 0 once", {35, 36, 36, 36}},
        {"insert 3 36 1 once", {37, 36, 36, 36}},
        {"lose any 20 every 3", {36, 36, 35, 36}},
        {"insert 3 0 0 every 2", {36, 37, 36, 37}},
    };
    for (const Case& c : cases) {
        faults.clear();
        rule(c.rule);
        std::vector<size_t> got;
        for (const Reply& r : ask(read, 4)) got.push_back(r.bytes.size());
        EXPECT_EQ(got, c.lengths) << c.rule;
    }
}

TEST_F(FaultPlanTest, DroppedAnswersStillTakeEffect) {
    rule("drop 190");
    // The rule empties the reply but does not stop the order: the reply still carries the new baud
    // index, and the sensor has already changed to it.
    const std::vector<Reply> r = ask(request(190, {0}));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].bytes.empty());
    EXPECT_EQ(r[0].newBaud, 0);  // the sensor switched although its echo was lost
    EXPECT_EQ(sensor.baudIndex(), 0);
}

TEST_F(FaultPlanTest, SilenceStopsEveryAnswerUntilTalk) {
    // Silence is a switch of the plan and not a rule, so it needs no order and covers 3 and 7
    // alike.
    faults.setSilent(true);
    EXPECT_TRUE(ask(read)[0].bytes.empty());
    EXPECT_TRUE(ask(request(7))[0].bytes.empty());
    faults.setSilent(false);
    EXPECT_EQ(ask(read)[0].bytes.size(), 36u);
}

TEST_F(FaultPlanTest, BadRulesAreRefused) {
    // Several entries sit just outside a limit: 1025 for a cut of at most 1024, byte 36 for lose,
    // whose last is 35, and 37 for insert, which may still append at 36. Values stop at 255, and a
    // repeat count or piece size of 0 is refused.
    const char* bad[] = {"drop",           "drop x",          "delay 3",      "delay 3 -1",
                         "corrupt 3",      "corrupt 3 1 256", "split 3",      "split 3 0,4",
                         "split 3 4,,4",   "extra 3",         "extra 3 ABC",  "extra 3 zz",
                         "drop 3 every 0", "drop 3 every",    "jam 3",        "close 3 1",
                         "cut 3",          "cut 3 0",         "cut 3 x",      "cut 3 1025",
                         "lose 3",         "lose 3 36",       "lose 3 -1",    "lose 3 x",
                         "lose 3 1 2",     "insert 3",        "insert 3 0",   "insert 3 37 0",
                         "insert 3 -1 0",  "insert 3 0 256",  "insert 3 0 x", "insert 3 0 1 2"};
    for (const char* text : bad) {
        // A fresh string for each rule makes sure that the message checked below comes from this
        // refusal and not from an earlier one.
        std::string err;
        EXPECT_FALSE(faults.add(text, err)) << text;
        EXPECT_FALSE(err.empty()) << text;
    }
    // A refused rule must leave nothing behind, not even the part that could be read.
    EXPECT_TRUE(faults.rules().empty());
}

TEST_F(FaultPlanTest, AutomaticFramesFollowTriggerEventsAndCountAsOrder50) {
    sensor.scene().setFixed({900, 900, 900});
    // Order 50 with argument 1 turns automatic sending on. From then on the test calls autoTick()
    // itself, once per measurement.
    ask(request(50, {1}));
    Reply r;
    ASSERT_TRUE(session.autoTick(r));  // CONT: every measurement is sent
    // The reply is filed under order 50, which is what fault rules match, although word 1 of the
    // frame itself reads 5.
    EXPECT_EQ(r.order, 50);
    EXPECT_EQ(test::word(r.bytes, 0), 0x00AA);
    EXPECT_EQ(test::word(r.bytes, 1), 5);

    // The first frame after this passes and the second is dropped. A dropped frame makes
    // autoTick() return false, where a dropped answer to a request shows as a reply without bytes.
    rule("drop 50 every 2");
    EXPECT_TRUE(session.autoTick(r));
    EXPECT_FALSE(session.autoTick(r));

    // EXT1: a frame only when the input goes high.
    faults.clear();
    sensor.ram()[pw::Trigger] = 2;
    std::vector<bool> sent;
    // The input rises at the second and at the fifth step, and only those send. Staying high at
    // the third step gives no further frame, and the low level at the fourth is what makes the
    // next rise possible.
    for (bool level : {false, true, true, false, true}) {
        sensor.setTriggerInput(level);
        sent.push_back(session.autoTick(r));
    }
    EXPECT_EQ(sent, (std::vector<bool>{false, true, false, false, true}));

    // Argument 0 turns automatic sending off again, after which taking the input low and then high
    // brings no frame.
    ask(request(50, {0}));
    sensor.setTriggerInput(false);
    sensor.setTriggerInput(true);
    EXPECT_FALSE(session.autoTick(r));
}

TEST(Control, CommandsReachSensorFaultsAndLink) {
    Sensor sensor;
    FaultPlan faults;
    // All cases run on this one context, one after the other, so what is checked after the loop is
    // the sum of their effects.
    ControlContext ctx{sensor, faults, 100};
    // The action is what the caller still has to do: runControl() only reports Inject, Disconnect
    // or Quit, and the sensor and the plan stay usable after a "quit".
    struct Case {
        const char* line;
        bool ok;
        ControlResult::Action action;
    } cases[] = {
        {"drop 5 every 3", true, ControlResult::Action::None},
        {"colour 100 200 300", true, ControlResult::Action::None},
        {"colour 100 200", false, ControlResult::Action::None},
        {"color 1001 0 0", false, ControlResult::Action::None},
        {"trigger 1", true, ControlResult::Action::None},
        {"temp 45", true, ControlResult::Action::None},
        {"auto-rate 50", true, ControlResult::Action::None},
        {"auto-word1 50", true, ControlResult::Action::None},
        {"auto-word1 65536", false, ControlResult::Action::None},
        {"inject 00 AA 12", true, ControlResult::Action::Inject},
        {"inject", false, ControlResult::Action::None},
        {"disconnect", true, ControlResult::Action::Disconnect},
        {"silent", true, ControlResult::Action::None},
        {"status", true, ControlResult::Action::None},
        {"frobnicate", false, ControlResult::Action::None},
        {"quit", true, ControlResult::Action::Quit},
    };
    for (const Case& c : cases) {
        const ControlResult r = runControl(c.line, ctx);
        EXPECT_EQ(r.ok, c.ok) << c.line << ": " << r.text;
        EXPECT_EQ(r.action, c.action) << c.line;
        // Searching backwards from position 0 can only match at the very start, so this tests how
        // the text begins.
        EXPECT_EQ(r.text.rfind(c.ok ? "ok" : "error", 0), 0u) << c.line << ": " << r.text;
    }
    // Of all the lines above only the drop is a fault rule. "silent" sets a switch and adds none.
    EXPECT_EQ(faults.rules().size(), 1u);
    EXPECT_TRUE(sensor.scene().isFixed());
    // Blue is still 300, so the two refused colour commands that came later changed nothing.
    EXPECT_EQ(sensor.scene().fixedColour().b, 300);
    EXPECT_TRUE(sensor.triggerInputAt(sensor.tick()));
    EXPECT_EQ(sensor.temperature(), 45);
    // The rate is given in frames a second and kept as a period: 1000 / 50 = 20 ms.
    EXPECT_EQ(ctx.autoPeriodMs, 20);
    // 65536 does not fit a 16-bit word. Its refusal leaves the 50 set just before.
    EXPECT_EQ(sensor.autoOrderWord(), 50);
    EXPECT_TRUE(faults.silent());
    // Hex digits may be written with or without blanks between the bytes.
    EXPECT_EQ(runControl("inject 00AA12", ctx).bytes, (Bytes{0x00, 0xAA, 0x12}));
}

// What the control channel answers to a fault, word for word: a program or a script that
// drives the simulator reads these lines. "faults" lists the accepted rules the same way.
TEST(Control, FaultRulesAnswerAsListedAndRefusalsSayWhy) {
    Sensor sensor;
    FaultPlan faults;
    ControlContext ctx{sensor, faults, 100};
    // An accepted rule is answered in one fixed spelling with its defaults filled in: * becomes
    // any, a missing repetition becomes always, a missing split gap becomes 20, and hex loses its
    // separators and turns to capitals, so 00aa:00-05 reads 00AA0005.
    struct Case {
        const char* line;
        const char* reply;
    } cases[] = {
        {"drop 3 once", "ok drop 3 once\n"},
        {"drop * every 3", "ok drop any every 3\n"},
        {"delay any 0", "ok delay any 0 always\n"},
        {"corrupt 3 5", "ok corrupt 3 5 always\n"},
        {"corrupt 3 0 127 every 2", "ok corrupt 3 0 127 every 2\n"},
        {"split 3 10,10,16", "ok split 3 10,10,16 20 always\n"},
        {"split 3 1,2 0 once", "ok split 3 1,2 0 once\n"},
        {"extra 7 00aa:00-05", "ok extra 7 00AA0005 always\n"},
        {"close 190 once", "ok close 190 once\n"},
        {"cut 3 35", "ok cut 3 35 always\n"},
        {"lose 50 20 once", "ok lose 50 20 once\n"},
        {"lose any 0", "ok lose any 0 always\n"},
        {"insert any 36 255 every 2", "ok insert any 36 255 every 2\n"},
        {"insert 3 0 0", "ok insert 3 0 0 always\n"},
        {"drop", "error usage: KIND ORDER [ARGS] [once|always|every K]\n"},
        {"drop x", "error bad order 'x'\n"},
        {"drop 3 every 0", "error every needs a count of 1 or more\n"},
        {"drop 3 x", "error drop takes no arguments\n"},
        {"close 3 1", "error close takes no arguments\n"},
        {"delay 3", "error usage: delay ORDER MS\n"},
        {"corrupt 3 1 256", "error usage: corrupt ORDER BYTE [VALUE]\n"},
        {"split 3 4,,4", "error bad piece size ''\n"},
        {"split 3 0,4 x", "error usage: split ORDER N1,N2,... [GAP_MS]\n"},
        {"extra 3 ABC", "error usage: extra ORDER HEXBYTES\n"},
        {"cut 3 0", "error usage: cut ORDER N (1..1024 bytes)\n"},
        {"lose 3 36", "error usage: lose ORDER BYTE (0..35)\n"},
        {"insert 3 0", "error usage: insert ORDER BYTE VALUE (0..36, 0..255)\n"},
    };
    std::string listed;
    for (const Case& c : cases) {
        EXPECT_EQ(runControl(c.line, ctx).text, c.reply) << c.line;
        const std::string reply = c.reply;
        // "ok drop 3 once" is listed as "  drop 3 once": the three characters of "ok " go and two
        // blanks come in front. Refused lines add nothing, so the list also proves that they left
        // no rule.
        if (reply.rfind("ok ", 0) == 0) listed += "  " + reply.substr(3);
    }
    EXPECT_EQ(runControl("faults", ctx).text, listed + "ok\n");

    std::string err;
    // The same word gets two messages. The plan itself knows only faults, while on the control
    // channel a fault's name is one command among others, so there an unknown one is an unknown
    // command.
    EXPECT_FALSE(faults.add("jam 3", err));
    EXPECT_EQ(err, "unknown fault 'jam'");
    EXPECT_EQ(runControl("jam 3", ctx).text, "error unknown command 'jam' (try help)\n");

    // The help names every fault with its arguments, one a line, before the other commands.
    const std::string help = runControl("help", ctx).text;
    // Each search starts where the last one matched, which makes the order of the lines part of
    // the test. Once a search fails, the position is npos, so the later searches and the final
    // comparison fail too.
    size_t at = 0;
    for (const char* usage : {"drop ORDER ", "delay ORDER MS ", "corrupt ORDER BYTE [VALUE] ",
                              "split ORDER N1,N2,... [GAP_MS] ", "extra ORDER HEXBYTES ",
                              "close ORDER ", "cut ORDER N (1..1024 bytes) "}) {
        at = help.find(std::string("\n  ") + usage, at);
        EXPECT_NE(at, std::string::npos) << usage;
    }
    EXPECT_LT(at, help.find("\n  faults "));
}

// Every fault the help lists is taken by the control command as a rule of its kind. The
// arguments are filled in from the help line's own words, so a kind added to the help is
// tried the moment it appears there.
TEST(Control, EveryFaultInTheHelpIsAccepted) {
    Sensor sensor;
    FaultPlan faults;
    ControlContext ctx{sensor, faults, 100};
    const std::string help = runControl("help", ctx).text;
    // The fault lines are cut out between these two pieces of the help text, so rewording either
    // of them stops the test at the assertions below.
    const size_t from = help.find("commands:\n"), to = help.find("\n  (a fault applies");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // A value for each word a fault's arguments are written with; optional ones are left out.
    const std::map<std::string, std::string> kSample = {
        {"ORDER", "any"}, {"MS", "5"},          {"BYTE", "3"},        {"VALUE", "7"},
        {"N", "4"},       {"N1,N2,...", "1,2"}, {"HEXBYTES", "00AA"},
    };
    // 10 is the length of "commands:\n". The last line comes without its line break, which getline
    // accepts.
    std::istringstream lines(help.substr(from + 10, to - from - 10));
    std::vector<std::string> kinds;
    for (std::string line; std::getline(lines, line);) {
        // "  KIND ARGS", then at least three blanks before the one-line help.
        std::istringstream words(line.substr(0, line.find("   ", 2)));
        std::string kind, command, w;
        words >> kind;
        command = kind;
        // A word that opens with a bracket starts a remark on the range and ends the arguments:
        // "cut ORDER N (1..1024 bytes)" becomes "cut any 4".
        while (words >> w && w[0] != '(') {
            if (w[0] == '[') continue;
            // An argument word without a sample stops the test here with its name, before at()
            // could throw.
            ASSERT_EQ(kSample.count(w), 1u) << "no sample for " << w << " of " << kind;
            command += " " + kSample.at(w);
        }
        kinds.push_back(kind);
        const ControlResult r = runControl(command, ctx);
        EXPECT_TRUE(r.ok) << command << ": " << r.text;
        // The blank after "any" is always there, because the reply ends with the arguments or at
        // least with the repetition.
        EXPECT_EQ(r.text.rfind("ok " + kind + " any ", 0), 0u) << command << ": " << r.text;
    }
    // One rule for each command tried: none was taken without being stored, and none was stored
    // twice.
    EXPECT_EQ(kinds.size(), faults.rules().size());
    // Without a lower bound, an empty cut from the help would run no command at all and still
    // pass.
    EXPECT_GE(kinds.size(), 9u) << help;
}

TEST(Scene, DeterministicCyclingAndFixed) {
    Scene a, b;
    const Lighting light{500, 500, 0, 3, 1, true};
    // Two scenes with the same seed agree at each tick, so noise depends on seed, tick and
    // lighting and not on anything outside the scene.
    for (uint64_t t : {0u, 7u, 45u, 299u, 1000u}) EXPECT_EQ(a.raw(t, light), b.raw(t, light));
    b.setSeed(2);
    int differ = 0;
    // Each tick that differs adds 1. More than 10 of 20 is enough, since two noises may agree by
    // chance at some ticks.
    for (uint64_t t = 0; t < 20; ++t) differ += a.raw(t, light) != b.raw(t, light);
    EXPECT_GT(differ, 10) << "another seed gives other noise";

    // The cycle shows each patch for a while, blends, and comes round again.
    EXPECT_EQ(a.targetAt(0).r, Scene::patches()[0].r);
    EXPECT_EQ(a.targetAt(Scene::kPeriod).g, Scene::patches()[1].g);
    // The product is formed in 64 bits, the type of a tick. One full round of periods leads back
    // to the first patch.
    EXPECT_EQ(a.targetAt(uint64_t(Scene::kPeriod) * Scene::kPatches).b, Scene::patches()[0].b);
    // Halfway through the blend red lies strictly between the two patches. The checks rely on the
    // first patch being redder than the second.
    const int mid = a.targetAt(Scene::kHold + Scene::kBlend / 2).r;
    EXPECT_LT(mid, Scene::patches()[0].r);
    EXPECT_GT(mid, Scene::patches()[1].r);

    // A fixed colour replaces the cycle at whatever tick is asked for.
    a.setFixed({10, 20, 30});
    EXPECT_EQ(a.targetAt(12345).g, 20);

    // LED off leaves the dark level; more gain gives more signal.
    const Reflectance grey{500, 500, 500};
    EXPECT_EQ(Scene::rawClean(grey, {1000, 0, 3, 3, 1, true}), Scene::kDark);
    // The two calls differ only in the fourth lighting value, 0 against 1, so the rise in signal
    // comes from the gain alone.
    EXPECT_LT(Scene::rawClean(grey, {1000, 0, 0, 0, 1, true})[0],
              Scene::rawClean(grey, {1000, 0, 0, 1, 1, true})[0]);
    // Full reflectance at a high gain is held at 4095, the top of a 12-bit reading, and does not
    // run past it.
    EXPECT_EQ(Scene::rawClean({1000, 1000, 1000}, {1000, 1000, 0, 7, 1, true})[2], 4095);
}

}  // namespace
}  // namespace vsim

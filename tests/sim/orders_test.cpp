// Every order of the command table, request bytes in, exact answer bytes out, run as one
// conversation so that writes show up in the reads that follow them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/session.h"
#include "frames.h"

namespace vsim {
namespace {

using test::answer;
using test::Bytes;
using test::echoOf;
using test::request;

// First half: LED 1 full, LED 2 off, averaging 1, FIRST HIT, hold 7, no intensity limit,
// MAXCOL-No 0, BINARY, CONT, no external teach, X/Y INT, spares 12 and 13, no groups, DC.
Bytes halfOne(uint16_t ledmode = 0) {
    // The half number and 15 parameters fill the frame exactly. ledmode is the last of them,
    // parameter index 14; the table test passes 3 to turn the LED off.
    return request(1, {1, 1000, 0, 1, 0, 7, 0, 0, 1, 0, 0, 0, 12, 13, 0, ledmode});
}
// Second half: AMP1, integral 5, spares 18..30.
Bytes halfTwo() {
    // Spares carry their one-based position, so a shifted word shows: 18 sits at image index 17,
    // the third word of this half after the 15 of the first.
    return request(1, {2, 0, 5, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
}

// One exchange of the conversation; `what` labels a failure through SCOPED_TRACE.
struct Step {
    std::string what;
    Bytes req;
    std::optional<Bytes> expected;  // nullopt: no answer
};

// Text from byte 0 with zeros behind it. The copy needs kDefaultId to be no longer than 36
// characters.
Bytes identification() {
    Bytes b(36, 0);
    const std::string id = Sensor::kDefaultId;
    std::copy(id.begin(), id.end(), b.begin());
    return b;
}

// A fixed colour without noise makes measurements repeatable, so data frames can be compared byte
// for byte. GoogleTest builds a fresh fixture for each test, so writes never carry over from one
// to another.
class OrderTable : public ::testing::Test {
protected:
    OrderTable() {
        sensor.scene().setFixed({1000, 1000, 1000});
        sensor.scene().setNoise(0);
    }
    // Passes one whole request in a single call and moves the clock on by 10 each time. Only the
    // last reply is returned, which suits one request at a time; no reply and a reply without
    // bytes both count as silence.
    std::optional<Bytes> exchange(const Bytes& req) {
        std::vector<Reply> out;
        session.receive(req.data(), req.size(), now += 10, out);
        if (out.empty() || out.back().bytes.empty()) return std::nullopt;
        return out.back().bytes;
    }

    Sensor sensor;
    FaultPlan faults;
    // Built from sensor and faults, so it has to stay declared after them: members are initialised
    // in declaration order.
    Session session{sensor, faults};
    int64_t now = 0;
};

TEST_F(OrderTable, EveryOrderAnswersAsTheProgramExpects) {
    // The nonzero fill shows that the echo returns the request's unused words too, whereas a later
    // read of row 0 has zeros there.
    const Bytes rowZero = request(2, {0, 1, 2, 3, 4, 5, 6, 7}, 0xBEEF);
    const Bytes rowLast = request(2, {30, 101, 102, 103, 104, 105, 106, 107});
    const Bytes rowZeroAgain = request(2, {0, 9, 9, 9, 9, 9, 9, 9});
    // With the offsets below, the raw words 762, 732 and 785 become (762 - 20) * 1000 / 1024 =
    // 724, (732 - 21) * 1100 / 1024 = 763 and (785 - 22) * 1200 / 1024 = 894, fractions dropped.
    const Bytes factors = request(30, {1000, 1100, 1200});
    const Bytes offsets = request(31, {20, 21, 22});
    const Bytes tableStart = request(180, {5888}, 0x0101);
    // Address, count and 14 values use all 16 payload words, which is why a block of 15 is refused
    // further down. These are entries 0 to 13.
    const Bytes firstBlock = request(182, {5888, 14, 0, 2519, 3174, 3634, 3999, 4308, 4578, 4820,
                                           5039, 5241, 5428, 5604, 5769, 5924});
    // 6140 - 5888 = 252, so four values end exactly at entry 255. The refused block at 6142 would
    // start at entry 254 and run past the end with its 14 values.
    const Bytes lastBlock = request(182, {6140, 4, 15916, 15937, 15958, 15979}, 0x7777);
    const Bytes baud = request(190, {2});

    // Order matters, as each step works on the state left by those before it: the store precedes
    // the rewrite of row 0, and the LED goes off before the dark levels are taken. In the first
    // data frame, 750, 717 and 776 are the raw words less those dark levels 12, 15 and 9. The next
    // two fit shares of their sum 2243 scaled to 4095 (750 gives 1369), and 747 is a third of the
    // sum.
    const Step steps[] = {
        {"identification: 36 bytes of text, no header", request(7), identification()},
        {"write first half: echo", halfOne(), echoOf(halfOne())},
        {"write second half: echo", halfTwo(), echoOf(halfTwo())},
        {"read first half", request(3, {1}),
         answer(3, {1, 1000, 0, 1, 0, 7, 0, 0, 1, 0, 0, 0, 12, 13, 0, 0})},
        {"read second half", request(3, {2}),
         answer(3, {2, 0, 5, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30})},
        {"write row 0: the whole request is echoed", rowZero, echoOf(rowZero)},
        {"write row 30: echo", rowLast, echoOf(rowLast)},
        {"read row 30", request(4, {30}), answer(4, {30, 101, 102, 103, 104, 105, 106, 107})},
        {"read row 0", request(4, {0}), answer(4, {0, 1, 2, 3, 4, 5, 6, 7})},
        {"data frame: white target, no teach rows", request(5, {}, 0x1234),
         answer(5, {750, 717, 776, 1369, 1309, 747, 255, 762, 732, 785, 31, 255, 0, 0xFFFF})},
        {"store to EEPROM: echo", request(6, {}, 0x0203), echoOf(request(6, {}, 0x0203))},
        {"RAM changes after the store", rowZeroAgain, echoOf(rowZeroAgain)},
        {"read from EEPROM: echo", request(8), echoOf(request(8))},
        {"row 0 comes from EEPROM", request(4, {0}), answer(4, {0, 1, 2, 3, 4, 5, 6, 7})},
        {"row 30 from EEPROM, the last read of the sequence", request(4, {30}),
         answer(4, {30, 101, 102, 103, 104, 105, 106, 107})},
        {"reads come from RAM again", request(4, {0}), answer(4, {0, 9, 9, 9, 9, 9, 9, 9})},
        {"write calibration factors: echo", factors, echoOf(factors)},
        {"write offsets: echo", offsets, echoOf(offsets)},
        {"read factors and offsets", request(32), answer(32, {1000, 1100, 1200, 20, 21, 22})},
        {"data frame: calibrated = (raw - offset) * CF / 1024", request(5),
         answer(5, {724, 763, 894, 1245, 1312, 793, 255, 762, 732, 785, 31, 255, 0, 0xFFFF})},
        {"LED off", halfOne(3), echoOf(halfOne(3))},
        {"detect offsets: the dark levels", request(35, {1}), answer(35, {12, 15, 9})},
        {"automatic sending on: no answer", request(50, {1}), std::nullopt},
        {"automatic sending off: no answer", request(50, {0}), std::nullopt},
        {"cube-root table start: echo", tableStart, echoOf(tableStart)},
        {"cube-root block of 14: echo", firstBlock, echoOf(firstBlock)},
        {"last cube-root block of 4: echo", lastBlock, echoOf(lastBlock)},
        {"baud rate: echo", baud, echoOf(baud)},
        {"unknown order: no answer", request(99, {1}), std::nullopt},
        {"write half 3: no answer", request(1, {3}), std::nullopt},
        {"write row 31: no answer", request(2, {31}), std::nullopt},
        {"read half 0: no answer", request(3, {0}), std::nullopt},
        {"read row 31: no answer", request(4, {31}), std::nullopt},
        {"cube-root block of 15: no answer", request(182, {5888, 15}), std::nullopt},
        {"cube-root block past the table: no answer", request(182, {6142, 14}), std::nullopt},
        {"baud-rate index 5: no answer", request(190, {5}), std::nullopt},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::optional<Bytes> got = exchange(s.req);
        // Stops the conversation on a mismatch, since later steps build on this one, and makes it
        // sound to read s.expected once an answer came.
        ASSERT_EQ(got.has_value(), s.expected.has_value());
        if (got) {
            EXPECT_EQ(*got, *s.expected);
        }
    }

    // Effects that no answer shows directly.
    EXPECT_EQ(sensor.eeprom().root[13], 5924);
    // The last of the four values written from entry 252.
    EXPECT_EQ(sensor.eeprom().root[255], 15979);
    // Still 2: the refused index 5 at the end of the table changed nothing.
    EXPECT_EQ(sensor.baudIndex(), 2);
    EXPECT_FALSE(sensor.autoSending());
    EXPECT_EQ(sensor.eeprom().params[pw::row(0)], 1);  // the store was before the rewrite
    EXPECT_EQ(sensor.ram()[pw::row(0)], 9);
}

// The byte examples the program's own documentation gives, compared literally.
TEST_F(OrderTable, ExampleBytesOfReadAndBaudRate) {
    const Bytes read = request(3, {1});
    // Checks the request helper first: words go high byte first, so order 3 is 00 03.
    ASSERT_EQ(Bytes(read.begin(), read.begin() + 6), (Bytes{0x00, 0x55, 0x00, 0x03, 0x00, 0x01}));
    const std::optional<Bytes> a = exchange(read);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->size(), 36u);
    EXPECT_EQ(Bytes(a->begin(), a->begin() + 6), (Bytes{0x00, 0xAA, 0x00, 0x03, 0x00, 0x01}));
    // Word 3 + i starts at byte 6 + 2i; the last, i = 14, takes bytes 34 and 35.
    for (int i = 0; i < 15; ++i)  // fifteen parameter words in bytes 6..35
        EXPECT_EQ(test::word(*a, 3 + i), sensor.ram()[i]) << "parameter word " << i;

    const Bytes baud = request(190, {2});
    // Order 190 is 0xBE.
    ASSERT_EQ(Bytes(baud.begin(), baud.begin() + 6), (Bytes{0x00, 0x55, 0x00, 0xBE, 0x00, 0x02}));
    const std::optional<Bytes> e = exchange(baud);
    ASSERT_TRUE(e);
    EXPECT_EQ(Bytes(e->begin(), e->begin() + 6), (Bytes{0x00, 0xAA, 0x00, 0xBE, 0x00, 0x02}));
}

TEST_F(OrderTable, IdentificationIsCutAndPaddedToThirtySixBytes) {
    // Four characters too many: the answer keeps the first 36, with no terminating zero.
    sensor.setIdentification(std::string(40, 'x'));
    std::optional<Bytes> a = exchange(request(7));
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, Bytes(36, 'x'));

    sensor.setIdentification("S1");
    a = exchange(request(7));
    ASSERT_TRUE(a);
    Bytes expected(36, 0);
    expected[0] = 'S';
    expected[1] = '1';
    EXPECT_EQ(*a, expected);
}

// Calls the session directly because exchange() returns only the bytes and would lose newBaud.
// That field carries the index from the request, 4, not a rate in baud.
TEST_F(OrderTable, BaudRateAnswerAsksTheLinkToSwitchAfterTheEcho) {
    std::vector<Reply> out;
    const Bytes req = request(190, {4});
    session.receive(req.data(), req.size(), 0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, echoOf(req));
    EXPECT_EQ(out[0].newBaud, 4);
}

}  // namespace
}  // namespace vsim

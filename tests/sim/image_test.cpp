// The parameter image through RAM, EEPROM and the EEPROM file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/session.h"
#include "frames.h"

namespace vsim {
namespace {

using test::answer;
using test::Bytes;
using test::request;
namespace fs = std::filesystem;

// Runs a Sensor in-process against an EEPROM file in a scratch directory and checks what outlives
// a restart. Whole images go in by orders 1 and 2 and come back by 3 and 4, from RAM or, after
// order 8, from EEPROM; each is compared with a pattern built from the same base. Restarts are
// played by destroying one Sensor and constructing another on the same path. The remaining tests
// call the save and load functions directly, damage the file's text, or compare the cube-root
// table with known entries.
class ParameterImage : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("velmora-sim-image-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left; a stray file would
        // upset the test that counts directory entries.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "eeprom.txt").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Hands the request straight to the sensor, with no Session in between. A length of zero means
    // the sensor stayed silent, which becomes nullopt.
    static std::optional<Bytes> exchange(Sensor& s, const Bytes& req) {
        Answer a;
        s.handle(req.data(), a);
        if (a.length == 0) return std::nullopt;
        return Bytes(a.bytes.begin(), a.bytes.begin() + a.length);
    }

    // A full parameter write as the program does it: two halves, then 31 rows, each word
    // distinct so a misplaced word shows.
    static void writeAll(Sensor& s, uint16_t base) {
        for (uint16_t half = 1; half <= 2; ++half) {
            Bytes req = request(1, {half});
            // Word 2 holds the half number, so the 15 parameters fill words 3 to 17, the end of
            // the frame. With base 1000 the second half starts at 1000 + 15 = 1015.
            for (int i = 0; i < 15; ++i)
                frame::putWord(req.data(), 3 + i, uint16_t(base + (half - 1) * 15 + i));
            // A failed ASSERT here leaves only this helper; the calling test carries on.
            ASSERT_TRUE(exchange(s, req));
        }
        for (uint16_t r = 0; r < kRows; ++r) {
            Bytes req = request(2, {r});
            for (int i = 0; i < kRowWords; ++i)
                frame::putWord(req.data(), 3 + i, uint16_t(base + pw::row(r) + i));
            ASSERT_TRUE(exchange(s, req));
        }
    }

    // A full parameter read as the program does it, optionally from EEPROM.
    static ParamImage readAll(Sensor& s, bool fromEeprom) {
        ParamImage p{};
        if (fromEeprom) {
            // Must come straight before the reads. The loops below end with the last row, which
            // also ends the EEPROM sequence, so a later readAll without order 8 sees RAM again.
            EXPECT_TRUE(exchange(s, request(8)));
        }
        for (uint16_t half = 1; half <= 2; ++half) {
            const std::optional<Bytes> a = exchange(s, request(3, {half}));
            EXPECT_TRUE(a);
            // ASSERT cannot be used in a function that returns a value, so a missing answer is
            // recorded and the partly filled image returned.
            if (!a) return p;
            for (int i = 0; i < 15; ++i) p[(half - 1) * 15 + i] = test::word(*a, 3 + i);
        }
        for (uint16_t r = 0; r < kRows; ++r) {
            const std::optional<Bytes> a = exchange(s, request(4, {r}));
            EXPECT_TRUE(a);
            if (!a) return p;
            EXPECT_EQ(test::word(*a, 2), r);
            for (int i = 0; i < kRowWords; ++i) p[pw::row(r) + i] = test::word(*a, 3 + i);
        }
        return p;
    }

    // The image writeAll leaves for the same base: word i holds base + i, whichever order carried
    // it.
    static ParamImage pattern(uint16_t base) {
        ParamImage p{};
        for (int i = 0; i < kParamWords; ++i) p[i] = uint16_t(base + i);
        return p;
    }

    fs::path dir;
    std::string path;
};

TEST_F(ParameterImage, SurvivesStoreAndRestartWithTheEepromFile) {
    {
        Sensor s(path);
        writeAll(s, 1000);
        EXPECT_EQ(readAll(s, false), pattern(1000));
        ASSERT_TRUE(exchange(s, request(6)));  // store
        // Orders 30, 31 and 182 come after the store and no further order 6 follows, yet their
        // values are expected after the restart: they reach the EEPROM on their own.
        ASSERT_TRUE(exchange(s, request(30, {900, 1000, 1100})));
        ASSERT_TRUE(exchange(s, request(31, {3, 4, 5})));
        // 5888 addresses table entry 0, so this writes two entries, 100 and 101. Entry 102 is
        // checked later to show that the count is respected.
        ASSERT_TRUE(exchange(s, request(182, {5888 + 100, 2, 7, 8})));
        writeAll(s, 5000);  // RAM only, lost at power-off
        // Reading EEPROM first and RAM second also shows that order 8 does not copy the stored
        // image over RAM.
        EXPECT_EQ(readAll(s, true), pattern(1000));
        EXPECT_EQ(readAll(s, false), pattern(5000));
    }
    Sensor again(path);
    EXPECT_TRUE(again.lastError().empty()) << again.lastError();
    EXPECT_EQ(readAll(again, true), pattern(1000));
    EXPECT_EQ(readAll(again, false), pattern(1000));  // RAM starts as a copy of EEPROM
    EXPECT_EQ(exchange(again, request(32)), answer(32, {900, 1000, 1100, 3, 4, 5}));
    EXPECT_EQ(again.eeprom().root[100], 7);
    EXPECT_EQ(again.eeprom().root[101], 8);
    EXPECT_EQ(again.eeprom().root[102], cubeRootTable()[102]);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(ParameterImage, BaudRateIsKeptOnlyWhenTheParametersAreStored) {
    {
        Sensor s(path);
        ASSERT_TRUE(exchange(s, request(190, {3})));
        ASSERT_TRUE(exchange(s, request(6)));
        // Index 0 is set after the store, so a new sensor on this file must come up with 3.
        ASSERT_TRUE(exchange(s, request(190, {0})));  // not stored
    }
    EXPECT_EQ(Sensor(path).baudIndex(), 3);
}

// Reads from EEPROM last until the last row has been read or another order comes.
TEST_F(ParameterImage, EepromReadsEndWithTheSequence) {
    Sensor s;
    writeAll(s, 2000);  // RAM differs from the factory EEPROM
    const uint16_t ramWord = s.ram()[0];
    const uint16_t eepromWord = s.eeprom().params[0];
    // If both words were equal, no case below could tell which memory answered.
    ASSERT_NE(ramWord, eepromWord);

    struct Case {
        const char* what;
        std::optional<Bytes> between;  // sent after order 8, before the read
        uint16_t expected;
    } cases[] = {
        {"directly after order 8", std::nullopt, eepromWord},
        {"after other reads", request(4, {3}), eepromWord},
        {"after the last row", request(4, {30}), ramWord},
        {"after a data frame", request(5), ramWord},
        {"after an identification", request(7), ramWord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(exchange(s, request(8)));
        if (c.between) exchange(s, *c.between);
        // Half 1 starts with parameter word 0, found in word 3 of the answer.
        const std::optional<Bytes> a = exchange(s, request(3, {1}));
        ASSERT_TRUE(a);
        EXPECT_EQ(test::word(*a, 3), c.expected);
        // The first two cases never reach row 30, so their EEPROM sequence is still open here; the
        // conversation is reset before the next case.
        s.resetConversation();
    }
}

TEST_F(ParameterImage, ADamagedFileFallsBackToTheFactoryImage) {
    const Eeprom factory = Sensor::factoryEeprom();
    std::string good;
    {
        std::string err;
        ASSERT_TRUE(saveEeprom(path, factory, err)) << err;
        std::ifstream f(path);
        good.assign(std::istreambuf_iterator<char>(f), {});
    }
    Eeprom changed = factory;
    changed.params[0] = 4321;
    std::string err;
    ASSERT_TRUE(saveEeprom(path, changed, err));
    // The control case: without it, a sensor that ignored its file altogether would pass the
    // fallback checks below.
    ASSERT_EQ(Sensor(path).ram()[0], 4321);  // a sound file is used

    // Each text is cut from a valid file. The cf cases replace all between "cf " and "offsets", so
    // they rely on those records being neighbours in that order.
    const std::string cases[] = {
        good.substr(0, good.size() / 2),                          // cut short
        "something else 1\n" + good.substr(good.find('\n') + 1),  // not our file
        "\n" + good.substr(good.find('\n') + 1),                  // no first line
        good + "params 1 2 3\n",                                  // short record
        good.substr(0, good.find("cf ")) + "cf 1 2 3 4\n" +
            good.substr(good.find("offsets")),  // one value too many
        good.substr(0, good.find("cf ")) + "cf 1 2 70000\n" +
            good.substr(good.find("offsets")),  // not a 16-bit word
        "",                                     // empty
    };
    for (const std::string& text : cases) {
        { std::ofstream(path, std::ios::trunc) << text; }
        // The stream above lives in its own block, so it is flushed and closed before the sensor
        // opens the file.
        Sensor s(path);
        EXPECT_FALSE(s.lastError().empty());
        EXPECT_EQ(s.eeprom(), factory);
    }
}

TEST_F(ParameterImage, SavingReplacesTheFileWhole) {
    Eeprom e = Sensor::factoryEeprom();
    std::string err;
    // Saves over an existing file from the second pass on, and loads it back each time to compare
    // the whole image.
    for (uint16_t v = 1; v <= 3; ++v) {
        e.cf = {v, v, v};
        ASSERT_TRUE(saveEeprom(path, e, err)) << err;
        Eeprom back;
        ASSERT_TRUE(loadEeprom(path, back, err)) << err;
        EXPECT_EQ(back, e);
    }
    // Counts directory entries: only the EEPROM file itself may remain after three saves.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // The parent directory does not exist, so saving must return false and give a reason.
    EXPECT_FALSE(saveEeprom((dir / "missing" / "e.txt").string(), e, err));
    EXPECT_FALSE(err.empty());
}

TEST(CubeRootTable, MatchesTheProgramsTable) {
    const RootTable t = cubeRootTable();
    // The rows fit 16000 * cbrt(i / 256) with the fraction dropped: entry 1 is 2519.8, stored as
    // 2519. Entries 4, 32 and 108 would be exactly 4000, 8000 and 12000 but stand one lower, so a
    // recomputed table must keep that.
    const std::pair<int, int> rows[] = {{0, 0},      {1, 2519},    {2, 3174},    {3, 3634},
                                        {4, 3999},   {5, 4308},    {16, 6349},   {32, 7999},
                                        {64, 10079}, {108, 11999}, {128, 12699}, {255, 15979}};
    for (auto [i, v] : rows) EXPECT_EQ(t[i], v) << "entry " << i;
}

}  // namespace
}  // namespace vsim

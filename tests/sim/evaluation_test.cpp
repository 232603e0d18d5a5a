// Measurement and evaluation: coordinates by calculation mode, the four evaluation modes
// with their tolerances, the intensity limit, colour groups, delta C, the COL5 pattern and
// the trigger stage.
#include <gtest/gtest.h>

#include "core/measure.h"
#include "core/sensor.h"

namespace vsim {
namespace {

Measurement at(int x, int y, int z) {
    Measurement m;
    m.x = x, m.y = y, m.z = z;
    return m;
}

// Three taught rows in calculation mode 0 around X 1000, Y 1000, INT 2000. Seen from the
// point (1020, 1000): row 0 at distance 20 (tolerance 50), row 1 at 15 (tolerance 100),
// row 2 at 10 but with a colour tolerance of 5.
class Evaluation : public ::testing::Test {
protected:
    Evaluation() {
        p[pw::MaxVecNo] = 3;
        p[pw::Calcmode] = 0;
        setRow(0, {1000, 1000, 50, 2000, 100, 7});
        setRow(1, {1035, 1000, 100, 2000, 100, 8});
        setRow(2, {1010, 1000, 5, 2000, 100, 9});
    }
    void setRow(int r, std::array<uint16_t, 6> v) {
        for (int i = 0; i < 6; ++i) p[pw::row(r) + i] = v[i];
    }
    Outcome eval(int mode, Measurement m) {
        p[pw::Evalmode] = uint16_t(mode);
        return evaluate(m, p);
    }
    ParamImage p{};
};

constexpr Outcome kFail{255, 255, -1};

TEST_F(Evaluation, EachModePicksItsRow) {
    const Measurement m = at(1020, 1000, 2000);
    struct Case {
        const char* what;
        int mode;
        Outcome expected;
    } cases[] = {
        {"FIRST HIT: the first row within its tolerances", 0, {0, 255, 20}},
        {"BEST HIT: the closest row within its tolerances", 1, {1, 255, 15}},
        {"MIN DIST: the closest row, colour tolerance ignored", 2, {2, 255, 10}},
        {"COL5: one bit per row within its tolerances", 3, {0b011, 255, 15}},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(c.mode, m), c.expected) << c.what;
}

TEST_F(Evaluation, NoHitDependsOnTheMode) {
    // Inside every colour tolerance, but the intensity is 150 above every taught INT.
    const Measurement m = at(1012, 1000, 2150);
    EXPECT_EQ(eval(0, m), (Outcome{255, 255, 2})) << "FIRST HIT: distance to the last row";
    EXPECT_EQ(eval(1, m), kFail) << "BEST HIT";
    EXPECT_EQ(eval(2, m), kFail) << "MIN DIST still needs the intensity tolerance";
    EXPECT_EQ(eval(3, m), (Outcome{0, 255, -1})) << "COL5: no bit set";

    p[pw::MaxVecNo] = 0;
    EXPECT_EQ(eval(0, m), kFail) << "FIRST HIT without enabled rows";
}

TEST_F(Evaluation, IntensityLimitStopsEveryMode) {
    p[pw::Intlim] = 2001;
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_EQ(eval(mode, at(1020, 1000, 2000)), kFail) << "mode " << mode;
    p[pw::Intlim] = 2000;  // equal to the limit is not below it
    EXPECT_EQ(eval(0, at(1020, 1000, 2000)).col, 0);
}

TEST_F(Evaluation, OnlyRowsBelowMaxcolCount) {
    p[pw::MaxVecNo] = 1;
    EXPECT_EQ(eval(1, at(1020, 1000, 2000)), (Outcome{0, 255, 20}));
    EXPECT_EQ(eval(2, at(1020, 1000, 2000)), (Outcome{0, 255, 20}));
    p[pw::MaxVecNo] = 200;  // more than the table: all 31 rows, the untaught ones far away
    EXPECT_EQ(eval(2, at(1020, 1000, 2000)).col, 2);
}

TEST_F(Evaluation, ColourGroupsReportTheRowsGroup) {
    p[pw::ColorGroup] = 1;
    EXPECT_EQ(eval(1, at(1020, 1000, 2000)), (Outcome{1, 8, 15}));
    EXPECT_EQ(eval(1, at(3000, 3000, 2000)), kFail);
}

TEST_F(Evaluation, ThreeCoordinateModesUseTheSphere) {
    p[pw::Calcmode] = 2;
    setRow(0, {1000, 1000, 2000, 30, 0, 0});  // X, Y, INT, TOL
    p[pw::MaxVecNo] = 1;
    EXPECT_EQ(eval(0, at(1020, 1000, 2020)), (Outcome{0, 255, 28}));    // sqrt(800) = 28.28
    EXPECT_EQ(eval(0, at(1020, 1000, 2030)), (Outcome{255, 255, 36}));  // outside the sphere
}

TEST_F(Evaluation, Col5PatternHasOneBitPerRowAndIgnoresRowsFromFive) {
    p[pw::MaxVecNo] = 31;
    for (int r = 0; r < 7; ++r) setRow(r, {uint16_t(r % 2 ? 3000 : 1000), 1000, 50, 2000, 100, 0});
    // Rows 0, 2, 4 and 6 are taught at the point; row 6 lies beyond the five outputs.
    EXPECT_EQ(eval(3, at(1000, 1000, 2000)).col, 0b10101);  // 21: OUT4, OUT2, OUT0
    EXPECT_EQ(eval(3, at(3000, 1000, 2000)).col, 0b01010);
}

TEST(Measure, CalibratesAndComputesCoordinates) {
    const RootTable root = cubeRootTable();
    const Measurement m = measure({762, 674, 851}, {1000, 1100, 1200}, {20, 21, 22}, root, 0);
    EXPECT_EQ(m.cal, (Channels{724, 701, 971}));
    EXPECT_EQ((std::array{m.x, m.y, m.z}), (std::array{1237, 1198, 798}));

    // Offsets above the reading give 0, never a wrapped value; CF cannot push past 4095.
    const Measurement dark = measure({5, 4000, 4095}, {1024, 2048, 1024}, {12, 0, 0}, root, 0);
    EXPECT_EQ(dark.cal, (Channels{0, 4095, 4095}));

    const Measurement black = measure({0, 0, 0}, {1024, 1024, 1024}, {0, 0, 0}, root, 0);
    EXPECT_EQ((std::array{black.x, black.y, black.z}), (std::array{0, 0, 0}));
}

TEST(Measure, SiMComesFromTheCubeRootTable) {
    RootTable root = cubeRootTable();
    const Triple unity{1024, 1024, 1024}, none{0, 0, 0};
    // Grey: no opponent colour, so s and i sit in the middle of their ranges.
    const Measurement grey = measure({2048, 2048, 2048}, unity, none, root, 1);
    EXPECT_EQ((std::array{grey.x, grey.y, grey.z}), (std::array{5000, 2000, 3 * 12699 / 40}));
    // Full scale stays inside 0..10000, 0..4000, 0..1200.
    const Measurement red = measure({4095, 0, 0}, unity, none, root, 3);
    EXPECT_EQ((std::array{red.x, red.y, red.z}),
              (std::array{5000 + 15979 * 5 / 16, 2000, 15979 / 40}));
    const Measurement white = measure({4095, 4095, 4095}, unity, none, root, 3);
    EXPECT_LE(white.z, 1200);
    // A table loaded by the program is what the sensor uses.
    root[128] = 0;
    EXPECT_EQ(measure({2048, 2048, 2048}, unity, none, root, 1).z, 0);
}

TEST(TriggerStage, SixModes) {
    const Outcome c0{0, 255, 3}, c1{1, 255, 4}, c2{2, 255, 5};
    struct Step {
        Outcome seen;
        bool input;
        Outcome shown;
        bool triggered;
        bool event;
    };
    struct Case {
        const char* what;
        int mode;
        std::vector<Step> steps;
    } cases[] = {
        {"CONT: never triggered, every measurement an event",
         0,
         {{c1, true, c1, false, true}, {c2, false, c2, false, true}}},
        {"SELF: triggered by any colour but 0, then holds the most frequent",
         1,
         {{c0, false, c0, false, false},
          {c1, false, c1, true, true},
          {c2, false, c2, true, false},
          {c2, false, c2, true, false},
          {c0, false, c2, false, false}}},
        {"EXT1: follows the input, then holds the last colour",
         2,
         {{c1, false, kFail, false, false},
          {c1, true, c1, true, true},
          {c2, true, c2, true, false},
          {c1, true, c1, true, false},
          {c0, false, c1, false, false},
          {c2, false, c1, false, false}}},
        {"EXT2: failure state while the input is low",
         3,
         {{c1, true, c1, true, true}, {c1, false, kFail, false, false}}},
        {"EXT3: holds the most frequent colour",
         4,
         {{c2, true, c2, true, true},
          {c2, true, c2, true, false},
          {c1, true, c1, true, false},
          {c0, false, c2, false, false}}},
        {"EXT4: follows the evaluation, triggered by the input",
         5,
         {{c1, false, c1, false, false}, {c2, true, c2, true, true}, {c0, true, c0, true, false}}},
    };
    for (const Case& c : cases) {
        TriggerStage t;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const TriggerStage::Result r = t.step(s.seen, c.mode, s.input);
            EXPECT_EQ(r.out, s.shown) << c.what << ", step " << i;
            EXPECT_EQ(r.triggered, s.triggered) << c.what << ", step " << i;
            EXPECT_EQ(r.event, s.event) << c.what << ", step " << i;
        }
    }
}

// EXT4 lights the target only while the input is high: the frame's intensity shows it.
TEST(TriggerStage, Ext4SwitchesTheTransmitter) {
    Sensor s;
    s.scene().setFixed({800, 800, 800});
    s.scene().setNoise(0);
    s.ram()[pw::Trigger] = 5;
    uint8_t f[36];
    s.setTriggerInput(false);
    s.measureFrame(f);
    const uint16_t dark = frame::getWord(f, 7);
    s.setTriggerInput(true);
    s.measureFrame(f);
    EXPECT_EQ(dark, 0);
    EXPECT_GT(frame::getWord(f, 7), 1000);
    EXPECT_EQ(frame::getWord(f, 14), 1);
}

}  // namespace
}  // namespace vsim

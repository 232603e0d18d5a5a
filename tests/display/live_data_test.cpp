// One decoded frame on the data page: every display, the colour field, the COL5 output LEDs.
#include <initializer_list>

#include "display/live.h"
#include "params/block.h"
#include "params/variables.h"
#include "support/app_fixture.h"
#include "ui/panels/ids.h"
#include "ui/toolkit.h"

using namespace velmora;

namespace {

// Each test puts a frame's values either into databuf, which CopyDatatoVars decodes into the data
// variables, or straight into those variables. SetPanelData then writes them to the controls,
// which the test reads back.
class LiveData : public test::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        ResetParameterVariables();
        // No colour between 0 and 0xFFFFFF equals -1, so a leftover value cannot pass for a
        // computed one, black included.
        rgbcolor = -1;
    }
    // Lit output LEDs as a bit pattern, OUT0 = bit 0.
    static int ledPattern() {
        const int leds[5] = {DATAP_OUT0, DATAP_OUT1, DATAP_OUT2, DATAP_OUT3, DATAP_OUT4};
        int bits = 0;
        // Any nonzero control value counts as lit. OUT0, OUT2 and OUT4 lit give 1 + 4 + 16 = 21.
        for (int i = 0; i < 5; ++i)
            if (ui::intValue(leds[i]) != 0) bits |= 1 << i;
        return bits;
    }
};

TEST_F(LiveData, EveryDisplayShowsItsFrameValue) {
    // A frame as the sensor sends it, through the data-frame decoding.
    const uint16_t words[16] = {1000, 2000, 3000, 111, 222, 333, 12, 7, 8, 9, 41, 3, 1, 57, 0, 0};
    // Frame word i sits at databuf[2 + i], so word 6 (12, the colour number) goes to databuf[8].
    // The words checked below all differ, so a mixed-up index shows as a wrong value.
    for (int i = 0; i < 16; ++i) databuf[2 + i] = words[i];
    CopyDatatoVars();
    SetPanelData();
    struct Shown {
        int control;
        double value;
    };
    // Some words feed several controls: red, green and blue each appear as a number, a bar and on
    // the teach page, and the colour number and group also on their big panels.
    for (Shown s : std::initializer_list<Shown>{{DATAP_RED, 1000},
                                                {DATAP_GREEN, 2000},
                                                {DATAP_BLUE, 3000},
                                                {DATAP_BAR_RED, 1000},
                                                {DATAP_BAR_GREEN, 2000},
                                                {DATAP_BAR_BLUE, 3000},
                                                {DATAP_X, 111},
                                                {DATAP_Y, 222},
                                                {DATAP_INT, 333},
                                                {DATAP_DELTAC, 57},
                                                {DATAP_COLNO, 12},
                                                {DATAP_TEMP, 41},
                                                {DATAP_GROUP, 3},
                                                {DATAP_TRIGGER, 1},
                                                {COLBIGP_COLNO, 12},
                                                {GRPBIGP_GROUP, 3},
                                                {TEACHP1_RED, 1000},
                                                {TEACHP1_GREEN, 2000},
                                                {TEACHP1_BLUE, 3000}})
        EXPECT_EQ(ui::value(s.control), s.value) << s.control;
}

TEST_F(LiveData, DistanceWordFFFFShowsMinusOne) {
    // Word 13 is read as signed 16 bits: 0xFFFF is 65535 - 65536 = -1.
    databuf[2 + 13] = 0xFFFF;
    CopyDatatoVars();
    SetPanelData();
    EXPECT_EQ(ui::value(DATAP_DELTAC), -1);
    databuf[2 + 13] = 0x8000;  // the most negative distance stays negative too
    CopyDatatoVars();
    SetPanelData();
    EXPECT_EQ(ui::value(DATAP_DELTAC), -32768);
}

TEST_F(LiveData, ColourIsEachChannelDividedBySixteen) {
    struct Case {
        uint16_t r, g, b;
        int32_t rgb;
    };
    // Red is the high byte, blue the low one: 2048 / 16 = 0x80, 1024 / 16 = 0x40 and 31 / 16 = 1
    // give 0x804001. In the last row 4096 / 16 = 256 must be held at 255, or it would carry into
    // the red byte.
    const Case cases[] = {
        {4095, 4095, 4095, 0xFFFFFF},
        {0, 0, 0, 0x000000},
        {15, 15, 15, 0x000000},  // below one step of the 8-bit component
        {15, 0, 7, 0x000000},
        {16, 32, 4080, 0x0102FF},
        {2048, 1024, 31, 0x804001},
        {65535, 4096, 0, 0xFFFF00},  // out of the sensor's range: held at full, no spill
    };
    for (const Case& c : cases) {
        dataR = c.r;
        dataG = c.g;
        dataB = c.b;
        SetPanelData();
        EXPECT_EQ(rgbcolor, c.rgb) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(ui::intValue(DATAP_COLORBOX), c.rgb);
    }
}

TEST_F(LiveData, Col5OutputLedsShowTheColourNumberBinary) {
    paraEvalmode = kEvalCol5;
    struct Case {
        uint16_t col;
        int leds;
    };
    // Numbers above 31 light all five LEDs instead of showing their low bits: 32 would otherwise
    // give 0b00000.
    const Case cases[] = {
        {0, 0b00000},  {21, 0b10101}, {255, 0b11111}, {1, 0b00001},
        {16, 0b10000}, {30, 0b11110}, {31, 0b11111},  {32, 0b11111},
    };
    for (const Case& c : cases) {
        dataCOL = c.col;
        SetPanelData();
        EXPECT_EQ(ledPattern(), c.leds) << c.col;
        EXPECT_EQ(ui::value(COLBIGP_COLNO), c.col);
        EXPECT_EQ(ui::value(DATAP_COLNO), c.col);  // hidden in COL5, but current
    }
}

TEST_F(LiveData, OutputLedsKeepTheirStateOutsideCol5) {
    // The pattern has to be set in COL5 first, since the other modes leave the LEDs alone.
    paraEvalmode = kEvalCol5;
    dataCOL = 21;
    SetPanelData();
    for (uint16_t mode : {kEvalFirstHit, kEvalBestHit, kEvalMinDist}) {
        paraEvalmode = mode;
        // Colour number 0 would clear all five LEDs if one of these modes still wrote them, so an
        // unchanged 0b10101 proves that none does.
        dataCOL = 0;
        SetPanelData();
        EXPECT_EQ(ledPattern(), 0b10101) << mode;
    }
}

}  // namespace

// Naming the page values that differ from the sensor's set, as the operator reads them.
#include "params/sensor_set.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Block = std::array<uint16_t, 247>;

// Word 30 + 7 * r + c of the block is word c of teach row r, so rows 0 to 30 fill words 30 to 246.
// A change in whichever of a row's seven words names the row once, and rows come before page
// labels whatever the order of the words.
TEST(UnsentChanges, NamesRowsThenPageLabelsAndSkipsSpareWords) {
    const struct {
        std::vector<int> changed;  // block words that differ
        const char* named;
        // The teach rows together count as one item, however many there are: the last case changes
        // rows 0 to 3, 9, 12, 13 and 30 plus INTEGRAL and still gives 2.
        int items;
        // Not the same as items > 1: "Rows 3 and 4 of the teach table" is one item, yet takes a
        // plural verb.
        bool plural;
    } cases[] = {
        {{}, "", 0, false},
        {{11, 12, 20, 29}, "", 0, false},  // spare words: no page shows them
        {{5}, "INTLIM", 1, false},
        {{30 + 7 * 8 + 2, 5}, "Row 8 of the teach table and INTLIM", 2, true},
        {{30 + 7 * 3 + 5}, "Row 3 of the teach table", 1, false},  // its group
        {{30 + 7 * 3 + 6, 30 + 7 * 4}, "Rows 3 and 4 of the teach table", 1, true},
        {{0, 4, 6, 10}, "POWER 1, the hold of C-No 255, MAXCOL-No and CALCMODE", 4, true},
        {{30, 37, 44, 51, 30 + 7 * 9, 30 + 7 * 12, 30 + 7 * 13, 246, 16},
         "Rows 0 to 3, 9, 12, 13 and 30 of the teach table and INTEGRAL",
         2,
         true},
    };
    for (const auto& c : cases) {
        Block sensor{}, pages{};
        for (int w : c.changed) pages[w] = 1;
        char out[300];
        // Starts as the opposite of the expected answer, so a call that leaves the flag unwritten
        // fails the check below.
        bool plural = !c.plural;
        EXPECT_EQ(
            velmora::DescribeUnsentChanges(pages.data(), sensor.data(), out, sizeof out, &plural),
            c.items)
            << c.named;
        EXPECT_EQ(std::string(out), c.named);
        EXPECT_EQ(plural, c.plural) << c.named;
    }
}

TEST(UnsentChanges, EveryRowIsOneRangeAndATinyBufferIsCutNotOverrun) {
    Block sensor{}, pages{};
    for (int r = 0; r < 31; ++r) pages[30 + 7 * r + 4] = 7;
    char out[64];
    velmora::DescribeUnsentChanges(pages.data(), sensor.data(), out, sizeof out, nullptr);
    EXPECT_EQ(std::string(out), "Rows 0 to 30 of the teach table");
    char tiny[9];
    // Eight characters and the terminator fill the nine bytes. The count is still 1, because
    // cutting the text does not change what was found.
    EXPECT_EQ(
        velmora::DescribeUnsentChanges(pages.data(), sensor.data(), tiny, sizeof tiny, nullptr), 1);
    EXPECT_EQ(std::string(tiny), "Rows 0 t");
}

}  // namespace

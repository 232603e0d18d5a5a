// What teaching writes into a row, and how a row changes meaning with the calculation mode.
#include "teach/teach_rules.h"

#include <gtest/gtest.h>

#include <array>

using namespace velmora;

namespace {

using Row = std::array<uint16_t, 5>;

TEST(TeachRules, TailOfATaughtRowByCalculationAndEvaluationMode) {
    constexpr uint16_t kInt = 1234, kOld = 7;
    const struct {
        uint16_t calc, eval;
        Row expected;  // words 0 and 1 are the caller's; kOld marks a word left alone
        int words;
    } cases[] = {
        {0, 0, {kOld, kOld, 100, kInt, 100}, 5},  // FIRST HIT
        {0, 1, {kOld, kOld, 200, kInt, 200}, 5},  // BEST HIT
        {0, 2, {kOld, kOld, 40, kInt, 200}, 5},   // MIN DIST
        {0, 3, {kOld, kOld, 100, kInt, 100}, 5},  // COL5
        {1, 0, {kOld, kOld, 100, kInt, 50}, 5},
        {1, 1, {kOld, kOld, 200, kInt, 50}, 5},
        {1, 2, {kOld, kOld, 40, kInt, 50}, 5},
        {2, 0, {kOld, kOld, kInt, 100, kOld}, 4},
        {2, 1, {kOld, kOld, kInt, 200, kOld}, 4},
        {3, 2, {kOld, kOld, kInt, 40, kOld}, 4},    // column 5 stays as it was
        {3, 9, {kOld, kOld, kInt, 100, kOld}, 4},   // unknown evaluation modes: the defaults
        {7, 1, {kOld, kOld, kOld, kOld, kOld}, 2},  // unknown calculation mode: X and Y only
    };
    for (const auto& c : cases) {
        Row row;
        row.fill(kOld);
        EXPECT_EQ(TeachRowTail(c.calc, c.eval, kInt, row.data()), c.words)
            << c.calc << "/" << c.eval;
        EXPECT_EQ(row, c.expected) << c.calc << "/" << c.eval;
    }
}

TEST(TeachRules, RowsConvertBetweenFamiliesOnly) {
    const Row plane{1000, 2000, 150, 3000, 80};
    const struct {
        uint16_t from, to;
        Row before, after;
        bool converted;
    } cases[] = {
        {0, 2, plane, {1000, 2000, 3000, 150, 1}, true},
        {1, 3, plane, {1000, 2000, 3000, 150, 1}, true},
        {2, 0, {1000, 2000, 3000, 150, 1}, {1000, 2000, 150, 3000, 150}, true},
        {3, 1, {5000, 2000, 600, 90, 1}, {5000, 2000, 90, 600, 90}, true},
        {0, 1, plane, plane, false},
        {2, 3, plane, plane, false},
        {0, 0, plane, plane, false},
    };
    for (const auto& c : cases) {
        Row row = c.before;
        EXPECT_EQ(ConvertTeachRow(c.from, c.to, row.data()), c.converted) << c.from << "->" << c.to;
        EXPECT_EQ(row, c.after) << c.from << "->" << c.to;
    }
}

}  // namespace

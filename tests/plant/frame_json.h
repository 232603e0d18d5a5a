// A frame as the broker got it against the simulator's own words of the same frame.
#pragma once

#include <gtest/gtest.h>

#include <QJsonObject>
#include <cstdint>

#include "support/sim_records.h"

namespace test {

// The data frame's words: 2..4 RGB, 5..7 X Y INT, 8 colour, 12 temperature, 13 group,
// 14 trigger, 15 delta C (signed).
inline void ExpectFrameIsTheSimulators(const QJsonObject& f, const SimWords& w) {
    EXPECT_EQ(f.value("red").toInteger(), w[2]);
    EXPECT_EQ(f.value("green").toInteger(), w[3]);
    EXPECT_EQ(f.value("blue").toInteger(), w[4]);
    EXPECT_EQ(f.value("x").toInteger(), w[5]);
    EXPECT_EQ(f.value("y").toInteger(), w[6]);
    EXPECT_EQ(f.value("int").toInteger(), w[7]);
    EXPECT_EQ(f.value("color").toInteger(), w[8]);
    EXPECT_EQ(f.value("temp").toInteger(), w[12]);
    EXPECT_EQ(f.value("group").toInteger(), w[13]);
    EXPECT_EQ(f.value("trigger").toInteger(), w[14]);
    EXPECT_EQ(f.value("deltaC").toInteger(), int16_t(uint16_t(w[15])));
}

}  // namespace test

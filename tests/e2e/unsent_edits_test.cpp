// Changes on the pages that the sensor has not received are never replaced by the sensor's
// set without a question: GO, a colour taught into row 8 and an edited INTLIM, then TRY TO
// CONNECT. The simulator's own parameter words say what reached the sensor.
#include "e2e_fixture.h"
#include "link/state.h"

using velmora::comecho;

namespace e2e {
namespace {

constexpr const char* kQuestion =
    "Row 8 of the teach table and INTLIM hold changes not sent to the sensor.\n\n"
    "Discard them and take the sensor's values?\n"
    "No keeps them on the pages; SEND writes them to the sensor.";

std::vector<int> gridRow(int r) {
    std::vector<int> w;
    for (int c = 1; c <= 5; ++c) w.push_back(int(ui::cellValue(TTP_TABLE, c, r + 1)));
    return w;
}

using UnsentEdits = SimFlow;

TEST_F(UnsentEdits, TryToConnectAsksAndNoKeepsTheTaughtRowForTheNextSend) {
    startSim({"--colour", "820,160,130"});
    startProgram();
    const SimWords sensorRow8 = simRow("ram", 8);
    const int sensorIntlim = simWords("ram", 5, 1)[0];

    test::click(MAINP_TAB_TEACHTABLE);
    whileLive(MAINP_GO, {measurementsPass(2), act([] {
                             test::typeNumber(TTP_NO, 8);
                             test::click(TTP_TEACHDATATO);
                         })});
    const std::vector<int> taught = gridRow(8);
    ASSERT_NE(taught[0], int(sensorRow8[0]));  // the red patch is not what row 8 held
    test::click(MAINP_TAB_PARA1);
    test::typeNumber(PARAP1_INTLIM, sensorIntlim + 17);

    // No: the connection is made again, the pages keep what the operator meant to send.
    popups->popups.clear();
    popups->confirmAnswers = {false};
    test::click(MAINP_TAB_INTERFACE);
    test::click(INTERFACEP_TRY);
    ASSERT_EQ(popups->count("ATTENTION!", kQuestion), 1);
    EXPECT_EQ(comecho, 1);
    EXPECT_FALSE(ui::isDimmed(INTERFACEP_ACCEPT));
    EXPECT_EQ(gridRow(8), taught);
    EXPECT_EQ(ui::intValue(PARAP1_INTLIM), sensorIntlim + 17);

    // SEND carries them; afterwards nothing is left to ask about.
    test::click(MAINP_SEND);
    ASSERT_EQ(comecho, 1);
    const SimWords row8 = simRow("ram", 8);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(int(row8[c]), taught[c]) << c;
    EXPECT_EQ(simWords("ram", 5, 1), SimWords{uint16_t(sensorIntlim + 17)});
    popups->popups.clear();
    test::click(INTERFACEP_TRY);
    EXPECT_TRUE(popups->popups.empty());
    EXPECT_EQ(gridRow(8), taught);
}

TEST_F(UnsentEdits, YesTakesTheSensorsValues) {
    startSim();
    startProgram();
    const SimWords sensorRow8 = simRow("ram", 8);
    const int sensorIntlim = simWords("ram", 5, 1)[0];
    test::click(MAINP_TAB_TEACHTABLE);
    test::typeIntoCell(TTP_TABLE, 1, 9, int(sensorRow8[0]) + 5);
    test::click(MAINP_TAB_PARA1);
    test::typeNumber(PARAP1_INTLIM, sensorIntlim + 17);

    popups->popups.clear();
    popups->confirmAnswers = {true};
    test::click(MAINP_TAB_INTERFACE);
    test::click(INTERFACEP_TRY);
    ASSERT_EQ(popups->count("ATTENTION!", kQuestion), 1);
    EXPECT_EQ(comecho, 1);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(gridRow(8)[c], int(sensorRow8[c])) << c;
    EXPECT_EQ(ui::intValue(PARAP1_INTLIM), sensorIntlim);
}

}  // namespace
}  // namespace e2e

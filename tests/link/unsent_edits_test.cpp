// Page values the sensor has not received are not replaced by the sensor's set without a
// question: after a SEND that stopped part-way, at GET from RAM or EEPROM and at the
// reconnection of a baud-rate change, against the simulated sensor over a real loopback
// socket and a real pseudo-terminal.
#include "support/exchange_fixture.h"

using namespace velmora;

namespace test {
namespace {

using UnsentEdits = SimTest;
using vsim::pw::row;

std::string question(const char* items) {
    return std::string(items) +
           " not sent to the sensor.\n\nDiscard them and take the sensor's values?\n"
           "No keeps them on the pages; SEND writes them to the sensor.";
}

std::vector<Popup> confirms(const ScriptedResponder& r) {
    std::vector<Popup> v;
    for (const Popup& p : r.popups)
        if (p.kind == "confirm") v.push_back(p);
    return v;
}

// The sensor takes half of a SEND; the pages keep the operator's values, and the question
// at TRY TO CONNECT names only what the sensor did not confirm.
TEST_F(UnsentEdits, AfterAStoppedSendTryAsksForWhatDidNotArriveAndSendAgainSendsIt) {
    startOver(Transport::Tcp);
    ASSERT_EQ(comecho, 1) << status();
    const uint16_t intlim = uint16_t(sim->sensor.ram()[vsim::pw::Intlim] + 17);
    const uint16_t row5 = uint16_t(sim->sensor.ram()[row(5)] + 5);
    const uint16_t row12 = uint16_t(sim->sensor.ram()[row(12)] + 12);
    ui::setValue(PARAP1_INTLIM, intlim);
    ui::setCell(TTP_TABLE, 1, 6, row5);
    ui::setCell(TTP_TABLE, 1, 13, row12);

    ASSERT_TRUE(sim->fault("drop 2 every 11"));  // row 10's echo is lost
    click(MAINP_SEND);
    ASSERT_EQ(comecho, 0);
    ASSERT_EQ(popups->count("ATTENTION!",
                            "SEND stopped at row 10 of rows 0 to 30: the sensor holds a mix of "
                            "old and new parameters. Send again."),
              1);
    sim->faults.clear();

    popups->popups.clear();
    popups->confirmAnswers = {false};
    click(INTERFACEP_TRY);
    const std::vector<Popup> asked = confirms(*popups);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "ATTENTION!");
    EXPECT_EQ(asked[0].text.toStdString(), question("Row 12 of the teach table holds changes"));
    EXPECT_EQ(comecho, 1);  // connected and read, the pages untouched
    EXPECT_EQ(status(), vsim::Sensor::kDefaultId);
    EXPECT_EQ(ui::intValue(PARAP1_INTLIM), intlim);
    EXPECT_EQ(ui::cellValue(TTP_TABLE, 1, 6), row5);
    EXPECT_EQ(ui::cellValue(TTP_TABLE, 1, 13), row12);

    click(MAINP_SEND);
    ASSERT_EQ(comecho, 1);
    EXPECT_EQ(sim->sensor.ram()[vsim::pw::Intlim], intlim);
    EXPECT_EQ(sim->sensor.ram()[row(5)], row5);
    EXPECT_EQ(sim->sensor.ram()[row(12)], row12);
}

// GET asks first; No reads nothing and changes nothing, Yes reads the chosen memory. With
// nothing unsent it asks nothing.
TEST_F(UnsentEdits, GetFromRamOrEepromAsksAndNoReadsNothing) {
    startOver(Transport::Tcp);
    ASSERT_EQ(comecho, 1) << status();
    const struct {
        int selector;
        std::vector<int> orders;  // of the read after Yes
    } cases[] = {
        {MAINP_RAM, readOrders()},
        {MAINP_EEPROM,
         [] {
             std::vector<int> v{8};
             const std::vector<int> r = readOrders();
             v.insert(v.end(), r.begin(), r.end());
             return v;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector == MAINP_RAM ? "RAM" : "EEPROM");
        click(c.selector);
        const uint16_t sensorHolds = c.selector == MAINP_RAM
                                         ? sim->sensor.ram()[vsim::pw::Intlim]
                                         : sim->sensor.eeprom().params[vsim::pw::Intlim];
        ui::setValue(PARAP1_INTLIM, sensorHolds + 23);

        popups->popups.clear();
        popups->confirmAnswers = {false};
        log().clear();
        click(MAINP_GET);
        ASSERT_EQ(confirms(*popups).size(), 1u);
        EXPECT_EQ(confirms(*popups)[0].text.toStdString(), question("INTLIM holds changes"));
        EXPECT_TRUE(log().orders().empty());
        EXPECT_EQ(ui::intValue(PARAP1_INTLIM), sensorHolds + 23);

        popups->confirmAnswers = {true};
        click(MAINP_GET);
        EXPECT_EQ(log().orders(), c.orders);
        EXPECT_EQ(comecho, 1);
        EXPECT_EQ(ui::intValue(PARAP1_INTLIM), sensorHolds);

        popups->popups.clear();
        click(MAINP_GET);  // the pages are the sensor's now
        EXPECT_TRUE(confirms(*popups).empty());
    }
}

// The baud-rate change asks before it says anything to the sensor; on No the sensor still
// changes its rate and the program connects at it, keeping the pages.
TEST_F(UnsentEdits, BaudRateChangeAsksBeforeItsRequestAndNoKeepsThePages) {
    startOver(Transport::Pty);
    ASSERT_EQ(comecho, 1) << status();
    const uint16_t hold = uint16_t(sim->sensor.ram()[row(3) + 6] + 9);
    ui::setCell(PARAP2_HOLDTABLE, 1, 5, hold);  // row 3's hold
    size_t askedBeforeFirstRequest = 99;
    sim->pty->log.onRequest = [&](const Request&) {
        if (askedBeforeFirstRequest == 99) askedBeforeFirstRequest = confirms(*popups).size();
    };
    popups->popups.clear();
    popups->confirmAnswers = {false};
    sim->pty->log.clear();
    ui::setValue(INTERFACEP_BAUDRATE, 3);
    click(INTERFACEP_CHANGEBAUD);

    EXPECT_EQ(askedBeforeFirstRequest, 1u);
    ASSERT_EQ(confirms(*popups).size(), 1u);
    EXPECT_EQ(confirms(*popups)[0].text.toStdString(),
              question("Row 3 of the teach table holds changes"));
    EXPECT_EQ(sim->pty->log.orders().front(), 190);
    EXPECT_EQ(sim->sensor.baudIndex(), 3);
    EXPECT_EQ(comecho, 1);
    EXPECT_EQ(ui::cellValue(PARAP2_HOLDTABLE, 1, 5), hold);
    click(MAINP_SEND);
    EXPECT_EQ(sim->sensor.ram()[row(3) + 6], hold);
}

}  // namespace
}  // namespace test

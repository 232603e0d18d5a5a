// SEND to FILE after a read from the simulated sensor over loopback TCP.
#include "param_file_fixture.h"
#include "support/exchange_fixture.h"

using namespace velmora;

namespace test {
namespace {

using vsim::pw::row;

// After a GET the block holds the sensor's last answer frame in its first words; the file
// must carry the panels, edits included, and nothing goes to the sensor.
TEST_F(SimTest, SendToFileAfterAGetFromTheSensorWritesThePanelsValues) {
    startOver(Transport::Tcp);
    auto& ram = sim->sensor.ram();
    ram[vsim::pw::Average] = 9;
    ram[vsim::pw::Intlim] = 4444;
    ram[row(0) + 0] = 1234;
    ram[row(30) + 6] = 4321;
    click(MAINP_GET);
    ASSERT_EQ(comecho, 1);
    ASSERT_EQ(ui::intValue(PARAP1_AVERAGE), 9);

    ui::setValue(PARAP1_AVERAGE, 13);
    ui::setCell(TTP_TABLE, 5, 31, 777.0);  // row 30, fifth teach value
    pftest::Words expected;
    std::copy(ram.begin(), ram.end(), expected.begin());
    expected[vsim::pw::Average] = 13;
    expected[row(30) + 4] = 777;

    log().clear();
    click(MAINP_FILE);
    popups->fileAnswers.push_back({ui::FileNew, file("sensor.ini")});
    click(MAINP_SEND);
    EXPECT_EQ(pftest::contentOf(file("sensor.ini")), pftest::fileOf(expected));
    EXPECT_TRUE(log().orders().empty());
    EXPECT_TRUE(popups->popups.size() == 1 && popups->popups[0].kind == "file");
}

}  // namespace
}  // namespace test

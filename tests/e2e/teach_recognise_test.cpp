// Teach, send, recognise: GO; every colour of the simulator's scene taught from a live
// frame into a row of the teach table; SEND to RAM; GO again: for every scene colour the
// colour number the simulator reports in its data frames is the row taught for it. In every
// calculation mode the simulator supports, so that the program's teach columns and the
// sensor's evaluation have to agree on what each word of a row means.
#include "e2e_fixture.h"

namespace e2e {
namespace {

// The row each scene colour is taught to: none is the row the factory taught it to, and
// the order is no order, so a colour recognised by chance or by an old row shows.
constexpr int kRowOf[std::size(kScene)] = {7, 3, 12, 0, 25, 18};

class TeachSendRecognise : public SimFlow, public ::testing::WithParamInterface<int> {};

TEST_P(TeachSendRecognise, EachSceneColourIsRecognisedAsTheRowItWasTaughtTo) {
    const int mode = GetParam();
    startSim({"--colour", "900,900,900"});
    startProgram();

    // The calculation mode, chosen on the first parameter page, goes to the sensor at once;
    // all 31 rows are checked, and the reset table matches no colour at all.
    test::click(MAINP_TAB_PARA1);
    test::chooseValue(PARAP1_CALCMODE, mode);
    ASSERT_EQ(simWords("ram", 10, 1), SimWords{mode});
    test::typeNumber(PARAP1_MAXCOLNO, 31);
    test::click(MAINP_TAB_TEACHTABLE);
    test::click(TTP_RESET);

    std::vector<Step> teach;
    for (size_t k = 0; k < std::size(kScene); ++k) {
        teach.push_back(simSays(colourCommand(kScene[k])));
        teach.push_back(measurementsPass(2));  // a frame of this colour has been shown
        teach.push_back(act([k] {
            test::typeNumber(TTP_NO, kRowOf[k]);
            test::click(TTP_TEACHDATATO);
        }));
    }
    whileLive(MAINP_GO, teach);
    test::click(MAINP_SEND);
    ASSERT_EQ(simWords("ram", 6, 1), SimWords{31});  // MAXCOL-No reached the sensor

    struct Seen {
        size_t from = 0, to = 0;  // request-log lines measured with this colour
        int shown = -1;           // the colour number on the data page meanwhile
    };
    std::vector<Seen> seen(std::size(kScene));
    std::vector<Step> recognise;
    for (size_t k = 0; k < std::size(kScene); ++k) {
        recognise.push_back(simSays(colourCommand(kScene[k])));
        recognise.push_back(noteLogLength(&seen[k].from));
        recognise.push_back(measurementsPass(3));
        recognise.push_back(noteLogLength(&seen[k].to));
        recognise.push_back(act([&seen, k] { seen[k].shown = ui::intValue(DATAP_COLNO); }));
    }
    whileLive(MAINP_GO, recognise);

    const std::vector<SimExchange> log = exchanges();
    for (size_t k = 0; k < std::size(kScene); ++k) {
        SCOPED_TRACE(kScene[k].name);
        const std::vector<SimWords> frames = test::dataFrames(log, seen[k].from, seen[k].to);
        ASSERT_FALSE(frames.empty());
        for (const SimWords& f : frames) EXPECT_EQ(f[kFrameColour], kRowOf[k]);
        EXPECT_EQ(seen[k].shown, kRowOf[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(CalculationModes, TeachSendRecognise, ::testing::Values(0, 1, 2, 3),
                         calcModeName);

}  // namespace
}  // namespace e2e

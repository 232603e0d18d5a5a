// The two teach assistants to the sensor: frames captured (mean-value teach) or recorded and
// picked with a cursor (recorded-value teach) from the live loop, taught into a row, SEND:
// the simulator's RAM holds the row that the assistant's rules make of the frames the
// simulator sent, computed here from its request log. Every other word stays as it was.
#include <cmath>

#include "e2e_fixture.h"

namespace e2e {
namespace {

// The words of the sensor's RAM other than row `r` are those of `before`.
void expectOnlyRowChanged(const SimWords& before, const SimWords& after, int r) {
    ASSERT_EQ(after.size(), before.size());
    for (int w = 0; w < int(before.size()); ++w) {
        if (w < rowStart(r) || w >= rowStart(r) + 7) {
            EXPECT_EQ(after[size_t(w)], before[size_t(w)]) << "word " << w;
        }
    }
}

class MeanValueTeach : public SimFlow, public ::testing::WithParamInterface<int> {};

// Five samples of a red, each held before the sensor while one frame of it is captured;
// without noise every frame of one sample is the same, so the captured one is known.
constexpr Patch kSamples[] = {{"1", 820, 160, 130},
                              {"2", 835, 170, 128},
                              {"3", 808, 152, 141},
                              {"4", 842, 158, 119},
                              {"5", 826, 176, 133}};
constexpr int kMeanRow = 9;

TEST_P(MeanValueTeach, SensorHoldsTheMeansOfTheCapturedFramesWithTheChosenTolerances) {
    const int mode = GetParam();
    startSim({"--colour", "820,160,130", "-c", "noise 0"});
    startProgram();
    test::click(MAINP_TAB_PARA1);
    test::chooseValue(PARAP1_CALCMODE, mode);  // sent to the sensor at once
    const SimWords before = simWords("ram");

    constexpr size_t n = std::size(kSamples);
    std::vector<size_t> shown(n), captured(n);
    std::vector<Step> steps;
    steps.push_back(act([] {
        test::chooseValue(TEACHP1_CTOWITH, 2);  // VALUE CTO + the largest deviation
        test::chooseValue(TEACHP1_ITOWITH, 1);  // the largest intensity deviation
        test::typeNumber(TEACHP1_VALUECTO, 20);
        test::typeNumber(TEACHP1_VALUEITO, 30);
        test::typeNumber(TEACHP1_ROWNO, kMeanRow);
        test::click(TEACHP1_RESET);
    }));
    for (size_t k = 0; k < n; ++k) {
        steps.push_back(simSays(colourCommand(kSamples[k])));
        steps.push_back(noteLogLength(&shown[k]));
        steps.push_back(measurementsPass(2));
        steps.push_back(noteLogLength(&captured[k]));
        steps.push_back(act([] { test::click(TEACHP1_CAPTURE); }));
    }
    steps.push_back(act([] { test::click(TEACHP1_TEACH); }));
    whileLive(DATAP_TEACHMEAN, steps);  // opening the panel runs the live loop
    test::click(MAINP_SEND);

    // The frame of each sample, as the simulator sent it.
    const std::vector<SimExchange> log = exchanges();
    std::vector<SimWords> frame(n);
    for (size_t k = 0; k < n; ++k) {
        const std::vector<SimWords> f = test::dataFrames(log, shown[k], captured[k]);
        ASSERT_FALSE(f.empty()) << k;
        for (const SimWords& w : f) ASSERT_EQ(w, f.back()) << "a noisy frame of sample " << k;
        frame[k] = f.back();
    }
    // Mean-value teach: means truncated; deviations from them, the X/Y (s/i) distance with the
    // intensity in the distance in the one-tolerance modes, truncated.
    long sx = 0, sy = 0, si = 0;
    for (const SimWords& f : frame) sx += f[kFrameX], sy += f[kFrameY], si += f[kFrameInt];
    const long mx = sx / long(n), my = sy / long(n), mi = si / long(n);
    long maxXY = 0, maxI = 0;
    for (const SimWords& f : frame) {
        const long dx = f[kFrameX] - mx, dy = f[kFrameY] - my, di = std::labs(f[kFrameInt] - mi);
        const long q = dx * dx + dy * dy + (mode >= 2 ? di * di : 0);
        maxXY = std::max(maxXY, long(std::sqrt(double(q))));
        maxI = std::max(maxI, di);
    }
    SimWords expected(before.begin() + rowStart(kMeanRow), before.begin() + rowStart(kMeanRow) + 7);
    expected[0] = mx;
    expected[1] = my;
    if (mode < 2) {
        expected[2] = 20 + maxXY;  // CTO (siTO)
        expected[3] = mi;
        expected[4] = maxI;  // ITO (MTO)
    } else {
        expected[2] = mi;
        expected[3] = 20 + maxXY;  // TOL; word 4 as it was
    }
    const SimWords after = simWords("ram");
    EXPECT_EQ(simRow("ram", kMeanRow), expected);
    expectOnlyRowChanged(before, after, kMeanRow);
    EXPECT_GT(maxXY, 0);  // the samples differed, so the deviations count
    EXPECT_GT(maxI, 0);
}

INSTANTIATE_TEST_SUITE_P(CalculationModes, MeanValueTeach, ::testing::Values(0, 1, 2, 3),
                         calcModeName);

class RecordedValueTeach : public SimFlow, public ::testing::WithParamInterface<int> {};

constexpr int kRecordedRow = 14;

// A sample and one twice as bright, without noise: in the simulator's integer model
// (sim/README.md) their dots in the colour plane fall on one another, with other
// intensities. (100, 256, 0) and its double have exactly proportional channels, so the
// same X/Y; all three channels of (225, 235, 217) and of its double take one cube-root
// entry, so s/i are 5000/2000 for both.
constexpr Patch kDimSample[2] = {{"X/Y", 100, 256, 0}, {"s/i", 225, 235, 217}};

TEST_P(RecordedValueTeach, SensorHoldsTheOldestRecordedFrameUnderTheCursor) {
    const int mode = GetParam();
    const Patch dim = kDimSample[mode % 2];
    const Patch bright{"bright", 2 * dim.r, 2 * dim.g, 2 * dim.b};
    startSim({"-c", colourCommand(dim), "-c", "noise 0"});
    startProgram();
    test::click(MAINP_TAB_PARA1);
    test::chooseValue(PARAP1_CALCMODE, mode);
    test::chooseValue(PARAP1_EVALMODE, 1);  // BEST HIT: tolerances 200 (MTO 50)
    const SimWords before = simWords("ram");

    test::click(DATAP_TEACHREC);
    test::click(TEACHP2_RESET);
    const size_t start = exchangeCount();
    whileLive(TEACHP2_START,
              {measurementsPass(3), simSays(colourCommand(bright)), measurementsPass(3)});
    const std::vector<SimWords> frames = test::dataFrames(exchanges(), start);
    ASSERT_GE(frames.size(), 6u);
    EXPECT_EQ(ui::intValue(TEACHP2_COUNTER), int(frames.size()));
    const SimWords& first = frames.front();
    const SimWords& last = frames.back();
    ASSERT_EQ(last[kFrameX], first[kFrameX]);
    ASSERT_EQ(last[kFrameY], first[kFrameY]);
    ASSERT_NE(last[kFrameInt], first[kFrameInt]);

    // The operator puts the X/Y (s/i) cursor on that dot, where the newest frame is: the
    // oldest recorded frame there, the first, is the one taught.
    ui::dragCursorTo(TEACHP2_GRAPHXY, double(last[kFrameX]), double(last[kFrameY]));
    test::typeNumber(TEACHP2_ROWNO, kRecordedRow);
    test::click(TEACHP2_TEACH);
    test::click(MAINP_SEND);

    SimWords expected(before.begin() + rowStart(kRecordedRow),
                      before.begin() + rowStart(kRecordedRow) + 7);
    expected[0] = first[kFrameX];
    expected[1] = first[kFrameY];
    if (mode < 2) {
        expected[2] = 200;
        expected[3] = first[kFrameInt];
        expected[4] = mode == 0 ? 200 : 50;
    } else {
        expected[2] = first[kFrameInt];
        expected[3] = 200;
    }
    EXPECT_EQ(simRow("ram", kRecordedRow), expected);
    SimWords sensorBefore = before;
    sensorBefore[3] = 1;  // the evaluation mode went with the SEND
    expectOnlyRowChanged(sensorBefore, simWords("ram"), kRecordedRow);
}

INSTANTIATE_TEST_SUITE_P(CalculationModes, RecordedValueTeach, ::testing::Values(0, 1, 2, 3),
                         calcModeName);

}  // namespace
}  // namespace e2e

// The outline of a long series: a single line's spike or dip stays visible at every zoom,
// and a view of a few lines shows the lines themselves.
#include "viewer/envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace velmora;

namespace {

TEST(Envelope, OneLineSpikeAndDipShowAtEveryZoomAndWidth) {
    const size_t n = 1000003;  // not a multiple of any block
    for (size_t spike : {size_t(0), size_t(17), size_t(654321), n - 1}) {
        std::vector<uint16_t> v(n, 1000);
        const size_t dip = (spike + 4099) % n;
        v[spike] = 4000;
        v[dip] = 10;
        Envelope<uint16_t> e;
        e.build(v.data(), v.size());
        struct View {
            double first, last;
        };
        const View views[] = {
            {0, double(n - 1)},
            {double(std::min(spike, dip)) - 3.5, double(std::max(spike, dip)) + 2},
            {double(std::min(spike, dip)) - 70000, double(std::max(spike, dip)) + 9000}};
        for (const View& view : views) {
            for (int columns : {1, 100, 1280, 2560}) {
                std::vector<double> xs(2 * columns + 4), ys(2 * columns + 4);
                const size_t k = e.outline(view.first, view.last, columns, xs.data(), ys.data());
                SCOPED_TRACE(testing::Message() << "spike " << spike << " view " << view.first
                                                << ".." << view.last << " columns " << columns);
                ASSERT_GT(k, 0u);
                ASSERT_LE(k, size_t(2 * columns + 4));
                EXPECT_EQ(*std::max_element(ys.begin(), ys.begin() + k), 4000);
                EXPECT_EQ(*std::min_element(ys.begin(), ys.begin() + k), 10);
                EXPECT_TRUE(std::is_sorted(xs.begin(), xs.begin() + k));
                // Nothing far outside the view: at most a pixel column's worth of lines.
                const double slack = 2 * (view.last - view.first) / columns + 8;
                EXPECT_GE(xs[0], view.first - slack);
                EXPECT_LE(xs[k - 1], view.last + slack);
            }
        }
    }
}

TEST(Envelope, AFewLinesShowAsThemselvesWithOneBeyondEachEdge) {
    std::vector<int16_t> v(5000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = int16_t(int(i % 97) - 48);
    Envelope<int16_t> e;
    e.build(v.data(), v.size());
    double xs[64], ys[64];
    const size_t k = e.outline(10.5, 20.2, 30, xs, ys);
    ASSERT_EQ(k, 13u);  // lines 9 .. 21
    for (size_t i = 0; i < k; ++i) {
        EXPECT_EQ(xs[i], double(9 + i));
        EXPECT_EQ(ys[i], double(v[9 + i]));
    }
    EXPECT_EQ(e.outline(-50, -10, 30, xs, ys), 0u) << "a view left of the first line";
    EXPECT_EQ(e.outline(6000, 7000, 30, xs, ys), 0u) << "a view right of the last line";
}

}  // namespace

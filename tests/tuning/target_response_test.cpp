/*
 * Tests the curves used for tuning targets: filterResponseDb for each imported filter shape,
 * graphicEqResponseDb for joined nodes, and logSpacedFrequencies for the grid they are evaluated
 * on. Filter curves are compared point by point with reference::filterDb.
 */
#include "tuning/target_response.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tuning/cookbook_reference.h"

namespace tq370::tuning {
namespace {

// Builds an ImportedFilter; slope defaults to 0 and is given only for two of the shelves.
ImportedFilter filter(FilterShape shape, double hz, double gainDb, double q, double slope = 0) {
    ImportedFilter f;
    f.shape = shape;
    f.frequencyHz = hz;
    f.gainDb = gainDb;
    f.q = q;
    f.slope = slope;
    return f;
}

TEST(TargetResponse, EveryShapeFollowsTheCookbook) {
    const ImportedFilter filters[] = {
        filter(FilterShape::Peaking, 1000, 6, 1.41),
        filter(FilterShape::Peaking, 60, -12, 8),
        filter(FilterShape::Peaking, 15000, 3, 0.5),
        filter(FilterShape::LowPass, 2000, 0, 0.707),
        filter(FilterShape::HighPass, 80, 0, 0.5),
        filter(FilterShape::BandPass, 500, 0, 2),
        filter(FilterShape::Notch, 50, 0, 30),
        filter(FilterShape::LowShelf, 105, 6.3, 0.7),
        filter(FilterShape::HighShelf, 10000, -4, 0, 0.9),
        filter(FilterShape::LowShelf, 300, 5, 0, 0.5),
        filter(FilterShape::LowPass1, 300, 0, 0),
        filter(FilterShape::HighPass1, 3000, 0, 0),
        filter(FilterShape::LowShelf1, 200, 6, 0),
        filter(FilterShape::HighShelf1, 4000, -3, 0),
    };
    // 300 log-spaced points from 10 Hz to 23 kHz; every shape must match the reference within 1e-6
    // dB at each one.
    const std::vector<double> hz = logSpacedFrequencies(10, 23000, 300);
    for (const ImportedFilter& f : filters) {
        SCOPED_TRACE(::testing::Message()
                     << "shape " << static_cast<int>(f.shape) << " at " << f.frequencyHz);
        const std::vector<double> db = filterResponseDb(f, hz);
        ASSERT_EQ(db.size(), hz.size());
        for (std::size_t i = 0; i < hz.size(); ++i) {
            EXPECT_NEAR(db[i], reference::filterDb(f, hz[i]), 1e-6) << hz[i] << " Hz";
        }
    }
}

TEST(TargetResponse, FirstOrderShelvesReachTheirGainAndSplitItAtTheCentre) {
    const std::vector<double> hz = {10, 200, 20000};
    const std::vector<double> low = filterResponseDb(filter(FilterShape::LowShelf1, 200, 6, 0), hz);
    EXPECT_NEAR(low[0], 6, 0.1);
    // At its centre a first-order shelf gives exactly half its gain, 6 dB becoming 3 dB, while 20
    // Hz and 20 kHz sit within 0.1 dB of 6 and 0.
    EXPECT_NEAR(low[1], 3, 1e-6);
    EXPECT_NEAR(low[2], 0, 0.1);
}

TEST(TargetResponse, GraphicEqJoinsNodesOverLogFrequencyAndIsFlatBeyond) {
    const GraphicEqNode nodes[] = {{100, 6}, {1000, 0}, {10000, -4}};
    const std::vector<double> hz = {20,    100,  std::sqrt(100.0 * 1000), 1000, 3162.2776601683795,
                                    10000, 20000};
    const std::vector<double> db = graphicEqResponseDb(nodes, hz);
    // Interpolation is linear in log frequency: sqrt(100*1000), about 316 Hz, lies halfway between
    // 6 and 0 dB and gives 3, and 3162.28 Hz, halfway between 1 and 10 kHz, gives -2; 20 Hz and 20
    // kHz hold the end nodes' 6 and -4 dB.
    const double expected[] = {6, 6, 3, 0, -2, -4, -4};
    for (std::size_t i = 0; i < hz.size(); ++i) EXPECT_NEAR(db[i], expected[i], 1e-9) << hz[i];
    // With no nodes the curve is 0 dB at every frequency.
    EXPECT_EQ(graphicEqResponseDb(std::span<const GraphicEqNode>(), hz),
              std::vector<double>(hz.size(), 0.0));
}

TEST(TargetResponse, LogSpacedFrequenciesEndExactly) {
    const std::vector<double> hz = logSpacedFrequencies(20, 20000, 4);
    ASSERT_EQ(hz.size(), 4u);
    EXPECT_DOUBLE_EQ(hz[0], 20);
    EXPECT_NEAR(hz[1], 200, 1e-9);
    EXPECT_NEAR(hz[2], 2000, 1e-9);
    // EXPECT_EQ, not a tolerance: the last point must be exactly 20000, while the middle points at
    // ratio 10 may carry rounding.
    EXPECT_EQ(hz[3], 20000);
}

}  // namespace
}  // namespace tq370::tuning

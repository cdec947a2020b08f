/*
 * Tests fitChannel, which turns an imported filter list into at most 31 processor bands and
 * optional crossovers. Fixture files in several formats are parsed with readFilterList. The
 * results are judged by the reference response functions, not by the fitter's own maths: worst
 * deviation over 1000 log-spaced points from 20 Hz to 20 kHz, whether each band's frequency, Q and
 * gain are values the processor holds, repeatability, and notes on lines left unused.
 */
#include "tuning/band_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <span>
#include <sstream>
#include <string>

#include "params/param_encoding.h"
#include "params/param_tables.h"
#include "response/math/filter_code.h"
#include "tuning/cookbook_reference.h"
#include "tuning/target_response.h"

namespace tq370::tuning {
namespace {

FilterList fixtureList(const std::string& name) {
    // Each fixture is read whole from the TUNING_FIXTURES folder and parsed as text.
    std::ifstream in(std::string(TUNING_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return readFilterList(text.str());
}

// |bands − target| at its worst from 20 Hz to 20 kHz, both computed by the reference.
double referenceDeviation(const std::vector<ProcessorBand>& bands,
                          const std::vector<ImportedFilter>& target) {
    double worst = 0;
    // At each point the dB responses of all bands are summed and compared with the summed target.
    for (double hz : logSpacedFrequencies(20, 20000, 1000)) {
        double got = 0;
        for (const ProcessorBand& b : bands) {
            got += reference::processorBandDb(b.frequencyHz, b.q, b.gainDb(), hz);
        }
        worst = std::max(worst, std::abs(got - reference::sumDb(target, hz)));
    }
    return worst;
}

bool holdable(const ProcessorBand& b) {
    // A band is holdable when its frequency is a FREQ_GRID entry from EQ_FREQ_INDEX_MIN to
    // EQ_FREQ_INDEX_MAX inclusive, its Q is a Q_TABLE entry and its gain is within 200 tenths,
    // that is ±20 dB.
    const bool onGrid =
        std::find(FREQ_GRID.begin() + EQ_FREQ_INDEX_MIN, FREQ_GRID.begin() + EQ_FREQ_INDEX_MAX + 1,
                  b.frequencyHz) != FREQ_GRID.begin() + EQ_FREQ_INDEX_MAX + 1;
    const bool inTable = std::find(Q_TABLE.begin(), Q_TABLE.end(), b.q) != Q_TABLE.end();
    return onGrid && inTable && std::abs(b.gainTenths) <= 200;
}

TEST(BandFit, AnAutoEqFileWithShelvesLandsWithinHalfADecibel) {
    const FilterList list = fixtureList("autoeq_parametric.txt");
    ASSERT_EQ(list.filters.size(), 12u);
    const ChannelFit fit = fitChannel(list, false);
    EXPECT_LE(fit.bands.size(), 31u);
    const double deviation = referenceDeviation(fit.bands, list.filters);
    EXPECT_LT(deviation, 0.5);
    // The fit's own worst deviation must agree with the reference within 0.01 dB.
    EXPECT_NEAR(fit.worstDeviationDb, deviation, 0.01);
    EXPECT_GE(fit.worstAtHz, 20);
    EXPECT_LE(fit.worstAtHz, 20000);
}

// Peaking filters need only snapping: the fit may not do worse than the snapped bands.
TEST(BandFit, APeakingFileStaysWithinTheSnappingError) {
    const FilterList list = fixtureList("autoeq_peaking_only.txt");
    ASSERT_EQ(list.filters.size(), 10u);
    std::vector<ProcessorBand> snapped;
    for (const ImportedFilter& f : list.filters) {
        // Picks the nearest entry by ratio, comparing |log(table / x)| over indices from to to
        // inclusive; the baseline snaps frequency to grid entries 1 to 362, Q, scaled by
        // Q_DISPLAY_SCALE, to entries 0 to 100, and gain to tenths.
        auto nearest = [](std::span<const double> table, std::size_t from, std::size_t to,
                          double x) {
            std::size_t best = from;
            for (std::size_t i = from; i <= to; ++i) {
                if (std::abs(std::log(table[i] / x)) < std::abs(std::log(table[best] / x)))
                    best = i;
            }
            return table[best];
        };
        snapped.push_back({nearest(FREQ_GRID, 1, 362, f.frequencyHz),
                           nearest(Q_TABLE, 0, 100, f.q * Q_DISPLAY_SCALE),
                           static_cast<int>(std::lround(f.gainDb * 10))});
    }
    const double snapping = referenceDeviation(snapped, list.filters);
    const ChannelFit fit = fitChannel(list, false);
    EXPECT_LE(referenceDeviation(fit.bands, list.filters), snapping + 1e-9);
    int direct = 0;
    for (const ProcessorBand& b : fit.bands) direct += b.fitted ? 0 : 1;
    // All ten peaking filters must be taken directly as bands, none fitted.
    EXPECT_EQ(direct, 10);
}

TEST(BandFit, FiltersOnTheProcessorsValuesAreTakenExactly) {
    FilterList list;
    const std::pair<int, double> bands[] = {{40, -2.5}, {150, 3}, {300, 1.5}};
    for (const auto& [index, gainDb] : bands) {
        // Q goes through encodeQ and decodeQ so that it equals what the processor stores; index /
        // 4 picks the Q entry, so grid index 40 uses Q_TABLE[10].
        list.filters.push_back(
            {FilterShape::Peaking, FREQ_GRID[static_cast<std::size_t>(index)], gainDb,
             decodeQ(encodeQ(Q_TABLE[static_cast<std::size_t>(index / 4)])) / Q_DISPLAY_SCALE});
    }
    const ChannelFit fit = fitChannel(list, false);
    ASSERT_EQ(fit.bands.size(), 3u);
    for (const ProcessorBand& b : fit.bands) EXPECT_FALSE(b.fitted);
    EXPECT_LT(fit.worstDeviationDb, 1e-6);
}

TEST(BandFit, EveryBandIsAValueTheProcessorHoldsAndTheFitIsRepeatable) {
    for (const char* name :
         {"autoeq_parametric.txt", "autoeq_peaking_only.txt", "rew_generic_v5.txt",
          "rew_fbq2496_decimal_comma.txt", "apo_config.txt"}) {
        SCOPED_TRACE(name);
        const FilterList list = fixtureList(name);
        for (bool crossovers : {false, true}) {
            const ChannelFit fit = fitChannel(list, crossovers);
            EXPECT_LE(fit.bands.size(), 31u);
            for (const ProcessorBand& b : fit.bands) EXPECT_TRUE(holdable(b)) << b.frequencyHz;
            // Bands come out in ascending frequency, and a second fit of the same list must match
            // field for field.
            EXPECT_TRUE(std::is_sorted(fit.bands.begin(), fit.bands.end(), [](auto& a, auto& b) {
                return a.frequencyHz < b.frequencyHz;
            }));
            const ChannelFit again = fitChannel(list, crossovers);
            ASSERT_EQ(again.bands.size(), fit.bands.size());
            for (std::size_t i = 0; i < fit.bands.size(); ++i) {
                EXPECT_EQ(again.bands[i].frequencyHz, fit.bands[i].frequencyHz);
                EXPECT_EQ(again.bands[i].q, fit.bands[i].q);
                EXPECT_EQ(again.bands[i].gainTenths, fit.bands[i].gainTenths);
            }
            EXPECT_EQ(again.worstDeviationDb, fit.worstDeviationDb);
        }
    }
}

TEST(BandFit, PassFiltersBecomeCrossoversOnlyWhenAsked) {
    const FilterList list = fixtureList("rew_generic_v5.txt");  // HP 45 Hz, Q 1/√2
    const ChannelFit bands = fitChannel(list, false);
    EXPECT_FALSE(bands.highPass);
    const ChannelFit crossed = fitChannel(list, true);
    ASSERT_TRUE(crossed.highPass);
    const auto info = response::decodeFilterCode(crossed.highPass->code);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->direction, response::FilterDirection::HighPass);
    EXPECT_EQ(info->family, response::FilterFamily::Butter);
    EXPECT_EQ(info->slopeIndex, 1);  // 12 dB/oct
    // The crossover frequency need only be within 1.5 Hz of 45.
    EXPECT_NEAR(crossed.highPass->frequencyHz, 45, 1.5);
    EXPECT_FALSE(crossed.lowPass);
    // A crossover follows a high-pass far better than peaking bands can.
    EXPECT_LT(crossed.worstDeviationDb, bands.worstDeviationDb);
}

TEST(BandFit, WhatTheBandsCannotTakeIsNoted) {
    FilterList list;
    // The last field is the source line the notes refer to: 3 for the 0 dB filter, 5 for the 24 dB
    // one, and 10 to 41 for the 32 filters in 40 Hz steps.
    list.filters.push_back({FilterShape::Peaking, 1000, 0, 1, 0, 3});
    list.filters.push_back({FilterShape::Peaking, 500, 24, 2, 0, 5});
    for (int i = 0; i < 32; ++i) {
        list.filters.push_back({FilterShape::Peaking, 40.0 * (i + 1), 1, 2, 0, 10 + i});
    }
    const ChannelFit fit = fitChannel(list, false);
    auto noteOf = [&](int line) -> std::string {
        for (const UnusedLine& u : fit.notes) {
            if (u.line == line) return u.reason;
        }
        return "";
    };
    EXPECT_EQ(noteOf(3), "gain 0 dB: nothing to set");
    EXPECT_EQ(noteOf(41), "more peaking filters than the 31 bands");
    EXPECT_EQ(noteOf(5), "gain beyond ±20 dB: fitted with bands");
    EXPECT_EQ(fit.bands.size(), 31u);
}

}  // namespace
}  // namespace tq370::tuning

/*
 * Checks that a channel fit written as registers reads back unchanged, and that a preamp becomes a
 * whole-decibel channel volume. The first test applies the writes from fitRegisters for one slot
 * onto a copy of registerDefaults and decodes them with channelCurve. It then checks the bands,
 * the crossovers, that every write stays in that slot's row of CHANNEL_REGISTER_MAP, and that the
 * other channels keep their default gains. The second test checks that volumeRegister rounds and
 * limits the level and keeps the phase flag.
 */
#include "tuning/channel_registers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "params/channel_register_map.h"
#include "params/param_encoding.h"
#include "params/param_tables.h"
#include "params/register_defaults.h"
#include "response/math/filter_code.h"

namespace tq370::tuning {
namespace {

using Values = std::array<std::int32_t, REGISTER_COUNT>;

// Three bands whose frequencies and Qs come from FREQ_GRID and Q_TABLE, so the frequencies can be
// compared to 1e-9 after the round trip, plus a Butterworth high-pass and low-pass crossover.
ChannelFit exampleFit() {
    ChannelFit fit;
    fit.bands = {{FREQ_GRID[30], Q_TABLE[10], -35, false},
                 {FREQ_GRID[200], Q_TABLE[51], 42, true},
                 {FREQ_GRID[340], Q_TABLE[90], -200, false}};
    auto hp = response::encodeFilterCode(1, response::FilterFamily::Butter,
                                         response::FilterDirection::HighPass);
    auto lp = response::encodeFilterCode(0, response::FilterFamily::Butter,
                                         response::FilterDirection::LowPass);
    fit.highPass = CrossoverSetting{*hp, 45, 3};
    fit.lowPass = CrossoverSetting{*lp, 8000, 4};
    return fit;
}

TEST(ChannelRegisters, AFitWrittenIntoAChannelReadsBackAsTheSameBands) {
    const ChannelFit fit = exampleFit();
    const int slot = 6;
    Values values = registerDefaults();
    // Bands the channel held before must not survive the import.
    const ChannelRegisterRow& map = CHANNEL_REGISTER_MAP[slot];
    values[static_cast<std::size_t>(map[bandEntry(20, BandField::Gain)])] = encodeGain(9);

    // Collects every register the fit writes, so that the end of the test can check they all
    // belong to this slot.
    std::set<int> touched;
    for (const RegisterWrite& w : fitRegisters(fit, slot)) {
        values[static_cast<std::size_t>(w.reg)] = w.value;
        touched.insert(w.reg);
    }
    const ChannelCurve c = channelCurve(values, slot);
    for (std::size_t k = 0; k < fit.bands.size(); ++k) {
        // Fit band k lands in curve entry FIRST_EQ_BAND + k: for example, the fit's third band is
        // entry FIRST_EQ_BAND + 2.
        const std::size_t band = response::FIRST_EQ_BAND + k;
        EXPECT_NEAR(c.curve.frequencyHz[band], fit.bands[k].frequencyHz, 1e-9);
        // The register keeps the Q at its own resolution.
        EXPECT_NEAR(c.curve.q[band], decodeQ(encodeQ(fit.bands[k].q)), 1e-9);
        EXPECT_NEAR(c.curve.gainDb[band], fit.bands[k].gainDb(), 1e-9);
    }
    // Every band past the fit's three must read 0 dB, including band 20, which was set to
    // encodeGain(9) above, so fitRegisters has to write flat gains for unused bands.
    for (int k = static_cast<int>(fit.bands.size()); k < response::EQ_BAND_COUNT; ++k) {
        EXPECT_EQ(c.curve.gainDb[static_cast<std::size_t>(response::FIRST_EQ_BAND + k)], 0) << k;
    }
    EXPECT_EQ(c.highPassCode, fit.highPass->code);
    EXPECT_EQ(c.lowPassCode, fit.lowPass->code);
    // Unlike the band frequencies, the crossover frequencies are checked only loosely: within 0.1
    // Hz at 45 Hz and within 10 Hz at 8000 Hz.
    EXPECT_NEAR(c.curve.frequencyHz[response::HP_BAND], 45, 0.1);
    EXPECT_NEAR(c.curve.frequencyHz[response::LP_BAND], 8000, 10);

    // Only the slot's own registers are written.
    std::set<int> own(map.begin(), map.end());
    for (int reg : touched) EXPECT_TRUE(own.count(reg)) << reg;
    // Each other channel's gains must equal the gains it decodes to from untouched defaults.
    for (int other = 0; other < CHANNEL_COUNT; ++other) {
        if (other == slot) continue;
        const ChannelCurve untouched = channelCurve(values, other);
        EXPECT_EQ(untouched.curve.gainDb, channelCurve(registerDefaults(), other).curve.gainDb);
    }
}

TEST(ChannelRegisters, VolumeIsWholeDecibelsWithinRangeAndKeepsThePhase) {
    Values values = registerDefaults();
    const int slot = 2;
    const int reg = CHANNEL_REGISTER_MAP[slot][ENTRY_VOLUME];
    // The level starts at 0 dB with the phase flag false, so each case can check that the flag
    // stays false.
    values[static_cast<std::size_t>(reg)] = encodeChannelVolume(0, false);
    const struct {
        double preamp;
        int level;
    } cases[] = {{-6.4, -6}, {-6.5, -7}, {3, 0}, {-75, -60}};
    for (const auto& c : cases) {
        // Each case reads the same unchanged values, so the cases do not build on one another. The
        // pairs show the rule: -6.4 becomes -6 and -6.5 becomes -7, while 3 is limited to 0 and
        // -75 to -60.
        const RegisterWrite w = volumeRegister(values, slot, c.preamp);
        EXPECT_EQ(w.reg, reg);
        const ChannelVolume v = decodeChannelVolume(w.value);
        EXPECT_EQ(v.levelDb, c.level) << c.preamp;
        EXPECT_FALSE(v.phaseFirst);
    }
}

}  // namespace
}  // namespace tq370::tuning

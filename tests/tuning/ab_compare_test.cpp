#include "tuning/ab_compare.h"

#include <gtest/gtest.h>

#include <array>

#include "params/channel_register_map.h"
#include "params/param_encoding.h"
#include "params/register_defaults.h"
#include "params/register_numbers.h"

namespace tq370::tuning {
namespace {

using Values = std::array<std::int32_t, REGISTER_COUNT>;

void apply(Values& live, const std::vector<RegisterWrite>& writes) {
    for (const RegisterWrite& w : writes) live[static_cast<std::size_t>(w.reg)] = w.value;
}

TEST(AbCompare, ASwitchWritesOnlyWhatDiffersAndKeepsTheSlotLeft) {
    Values live = registerDefaults();
    AbCompare ab;
    EXPECT_TRUE(ab.toggle(live).empty());  // nothing stored yet: no switch
    EXPECT_EQ(ab.active(), AbCompare::Slot::A);

    ab.storeAsOther(live);  // B = the tune as it is
    const int gain = CHANNEL_REGISTER_MAP[3][bandEntry(12, BandField::Gain)];
    const int delay = REG_CHANNEL_DELAY + 5;
    live[gain] = encodeGain(4.5);  // A moves on
    live[delay] = 1200;
    live[REG_MASTER_VOLUME] = 550;  // the listening level is not part of a tune
    live[REG_HOST_LINK] = 0;
    const Values a = live;

    const auto toB = ab.toggle(live);
    EXPECT_EQ(toB, (std::vector<RegisterWrite>{{delay, registerDefaults()[delay]},
                                               {gain, registerDefaults()[gain]}}));
    EXPECT_EQ(ab.active(), AbCompare::Slot::B);
    apply(live, toB);
    live[gain] = encodeGain(-2);  // an edit while listening to B stays with B

    const auto toA = ab.toggle(live);
    EXPECT_EQ(toA, (std::vector<RegisterWrite>{{delay, 1200}, {gain, encodeGain(4.5)}}));
    apply(live, toA);
    EXPECT_EQ(live, a);
    EXPECT_EQ(ab.toggle(live), (std::vector<RegisterWrite>{{delay, registerDefaults()[delay]},
                                                           {gain, encodeGain(-2)}}));
}

}  // namespace
}  // namespace tq370::tuning

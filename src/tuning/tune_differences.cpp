/*
 * Compares two full register sets register by register and keeps only the tuning registers whose
 * values differ. Each kept register is filed under its channel's group, or under a last group for
 * registers that belong to no channel. Each entry holds both values described in the chosen
 * language, plus whether the upload list contains that register. Groups left empty are dropped at
 * the end.
 */
#include "tuning/tune_differences.h"

#include <algorithm>

#include "params/channel_register_map.h"
#include "params/register_description.h"
#include "params/register_meaning.h"
#include "params/register_numbers.h"

namespace tq370::tuning {

std::vector<ChannelDifferences> tuneDifferences(RegisterValues ours, RegisterValues theirs,
                                                Language language) {
    // One group per channel plus an extra last one; the extra group keeps the default slot of −1.
    std::vector<ChannelDifferences> groups(CHANNEL_COUNT + 1);
    for (int slot = 0; slot < CHANNEL_COUNT; ++slot)
        groups[static_cast<std::size_t>(slot)].slot = slot;
    const std::vector<int>& upload = uploadRegisterList();
    // Only registers that both sets hold are compared, capped at REGISTER_COUNT.
    const int count =
        static_cast<int>(std::min({ours.size(), theirs.size(), std::size_t{REGISTER_COUNT}}));
    for (int reg = 0; reg < count; ++reg) {
        const std::int32_t a = ours[static_cast<std::size_t>(reg)];
        const std::int32_t b = theirs[static_cast<std::size_t>(reg)];
        if (a == b || !isTuningRegister(reg)) continue;
        const int slot = registerMeaning(reg).slot;
        auto& group = groups[static_cast<std::size_t>(slot >= 0 ? slot : CHANNEL_COUNT)];
        group.registers.push_back({reg, a, b, describeValue(reg, a, language),
                                   describeValue(reg, b, language),
                                   std::find(upload.begin(), upload.end(), reg) != upload.end()});
    }
    // Erasing keeps the remaining groups in channel order.
    std::erase_if(groups, [](const ChannelDifferences& g) { return g.registers.empty(); });
    return groups;
}

}  // namespace tq370::tuning

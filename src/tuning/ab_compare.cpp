/*
 * Holds one stored copy of the tune registers for A/B switching. tuningValues zeroes every
 * register that is not a tuning register. storeAsOther fills the stored slot from the live values.
 * toggle diffs the stored copy against the live one, returns writes for the registers that differ,
 * keeps the live copy and flips the active slot.
 */
#include "tuning/ab_compare.h"

#include "params/register_meaning.h"
#include "params/register_numbers.h"

namespace tq370::tuning {

std::vector<std::int32_t> AbCompare::tuningValues(RegisterValues live) {
    std::vector<std::int32_t> values(REGISTER_COUNT, 0);
    // Stops at the shorter of REGISTER_COUNT and live, so a short live set leaves the tail at zero
    // in both copies.
    for (int reg = 0; reg < REGISTER_COUNT && reg < static_cast<int>(live.size()); ++reg) {
        if (isTuningRegister(reg))
            values[static_cast<std::size_t>(reg)] = live[static_cast<std::size_t>(reg)];
    }
    return values;
}

void AbCompare::storeAsOther(RegisterValues live) {
    stored_ = tuningValues(live);
}

std::vector<RegisterWrite> AbCompare::toggle(RegisterValues live) {
    if (!stored_) return {};
    std::vector<std::int32_t> leaving = tuningValues(live);
    std::vector<RegisterWrite> writes;
    for (int reg = 0; reg < REGISTER_COUNT; ++reg) {
        const auto r = static_cast<std::size_t>(reg);
        if (isTuningRegister(reg) && (*stored_)[r] != leaving[r])
            writes.push_back({reg, (*stored_)[r]});
    }
    stored_ = std::move(leaving);
    active_ = active_ == Slot::A ? Slot::B : Slot::A;
    return writes;
}

}  // namespace tq370::tuning

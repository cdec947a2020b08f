#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tuning/register_write.h"

// Two tunes to flip between while listening: the live settings are one slot (A at the
// start); "store as B" keeps a copy of them as B, and each switch keeps the live settings
// in the slot being left and writes only the registers in which the other slot differs,
// so a switch costs as little of the link as the two tunes allow. The registers compared
// are those of a tune (isTuningRegister).
namespace tq370::tuning {

class AbCompare {
public:
    enum class Slot { A, B };

    Slot active() const { return active_; }
    bool hasB() const { return stored_.has_value(); }

    // The live settings become the other slot's as well.
    void storeAsOther(RegisterValues live);
    // Switches to the other slot: the live settings are kept as the slot being left, and
    // the writes returned make the live settings the other slot's. Empty, and no switch,
    // while nothing was stored.
    std::vector<RegisterWrite> toggle(RegisterValues live);

private:
    static std::vector<std::int32_t> tuningValues(RegisterValues live);

    Slot active_ = Slot::A;
    std::optional<std::vector<std::int32_t>> stored_;  // the slot not active, every register
};

}  // namespace tq370::tuning

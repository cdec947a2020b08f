#pragma once

#include <cstdint>
#include <span>

namespace tq370::tuning {

// One register value to write to the processor.
struct RegisterWrite {
    int reg = 0;
    std::int32_t value = 0;

    friend bool operator==(const RegisterWrite&, const RegisterWrite&) = default;
};

// A full set of register values (a preset's, or the processor's after a read-back), one
// per register 0..1900.
using RegisterValues = std::span<const std::int32_t>;

}  // namespace tq370::tuning

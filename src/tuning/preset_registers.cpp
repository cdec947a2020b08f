/*
 * Builds a preset's register vector from registerDefaults(), overwriting its leading entries with
 * the file's values; values beyond the defaults' length are dropped.
 */
#include "tuning/preset_registers.h"

#include <algorithm>

#include "params/register_defaults.h"

namespace tq370::tuning {

std::vector<std::int32_t> presetRegisterValues(const PresetFile& file) {
    const auto& defaults = registerDefaults();
    std::vector<std::int32_t> values(defaults.begin(), defaults.end());
    const std::vector<std::int32_t>& read = file.values();
    std::copy_n(read.begin(), std::min(read.size(), values.size()), values.begin());
    return values;
}

}  // namespace tq370::tuning

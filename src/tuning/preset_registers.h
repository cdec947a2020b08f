#pragma once

#include <cstdint>
#include <vector>

#include "storage/preset_file.h"

namespace tq370::tuning {

// Every register 0..1900 of a preset read from a file: a file that declares fewer
// registers keeps the defaults for the rest (the upload takes registers by number too).
std::vector<std::int32_t> presetRegisterValues(const PresetFile& file);

}  // namespace tq370::tuning

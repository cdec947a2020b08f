#pragma once

#include <CLI/CLI.hpp>

namespace tq370::ctl {

// Adds "preset diff A B" (or "A --device" with a link option) under the preset command.
void addPresetDiff(CLI::App& app, CLI::App& preset, int& exitCode);

}  // namespace tq370::ctl

#pragma once

#include <span>
#include <string>

namespace tq370::tuning {

enum class ResponseTableStyle {
    Plain,  // "FREQ DB" lines
    Csv,    // a "frequency_hz,gain_db" header, then "FREQ,DB" lines
};

// A response as text: one line per point, the frequency with three decimals and the
// level with `decimals`; a level that rounds to zero is written as 0, never as "-0.0000"
// (a flat channel's sums lie a few 1e-15 either side of it).
std::string responseTable(std::span<const double> frequenciesHz, std::span<const double> levelsDb,
                          ResponseTableStyle style, int decimals);

}  // namespace tq370::tuning

/*
 * Writes paired frequency and level spans as text lines, with an optional CSV header, rounding
 * near-zero levels to an unsigned zero.
 */
#include "tuning/response_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tq370::tuning {

std::string responseTable(std::span<const double> frequenciesHz, std::span<const double> levelsDb,
                          ResponseTableStyle style, int decimals) {
    const bool csv = style == ResponseTableStyle::Csv;
    std::string out = csv ? "frequency_hz,gain_db\n" : "";
    // With decimals 4 this is 0.00005: a level of -3e-15 becomes 0.0 and prints "0.0000" instead
    // of "-0.0000".
    const double roundsToZero = 0.5 * std::pow(10.0, -decimals);
    // Spans of different lengths give one line per pair of the shorter one.
    const std::size_t count = std::min(frequenciesHz.size(), levelsDb.size());
    char line[128];
    for (std::size_t i = 0; i < count; ++i) {
        const double db = std::abs(levelsDb[i]) < roundsToZero ? 0.0 : levelsDb[i];
        std::snprintf(line, sizeof line, csv ? "%.3f,%.*f\n" : "%.3f %.*f\n", frequenciesHz[i],
                      decimals, db);
        out += line;
    }
    return out;
}

}  // namespace tq370::tuning

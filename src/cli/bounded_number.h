#pragma once

#include <CLI/CLI.hpp>
#include <cmath>
#include <string>

// Command-line checks the programs share (header-only: each program links CLI11 itself).
namespace tq370::cli {

// The longest --timeout any program takes: a day. A longer one would overflow a deadline.
inline constexpr double MAX_TIMEOUT_SECONDS = 86400;

// A finite number above 0 and at most max: NaN, infinities, 0 and 1e99 are refused.
inline CLI::Validator positiveUpTo(double max) {
    return CLI::Validator(
        [max](std::string& text) -> std::string {
            double value = 0;
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value <= 0 ||
                value > max) {
                return "must be a number above 0 and at most " + CLI::detail::to_string(max) +
                       ", not " + text;
            }
            return {};
        },
        "POSITIVE<=" + CLI::detail::to_string(max));
}

}  // namespace tq370::cli

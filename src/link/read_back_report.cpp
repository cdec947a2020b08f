/*
 * Joins the first five missing register numbers with commas, adding ", ..." when more follow; an
 * empty list gives an empty string.
 */
#include "link/read_back_report.h"

namespace tq370 {

std::string firstMissingRegisters(const std::vector<int>& missing) {
    constexpr std::size_t NAMED = 5;
    std::string text;
    for (std::size_t k = 0; k < missing.size() && k < NAMED; ++k) {
        text += (k > 0 ? ", " : "") + std::to_string(missing[k]);
    }
    return missing.size() > NAMED ? text + ", ..." : text;
}

}  // namespace tq370

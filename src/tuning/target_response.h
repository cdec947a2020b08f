#pragma once

#include <span>
#include <vector>

#include "tuning/filter_list.h"

namespace tq370::tuning {

// The magnitude in dB of one imported filter at the given frequencies, as the audio-EQ
// cookbook's sections at 48 kHz (first-order shelves and pass filters by the bilinear
// transform).
std::vector<double> filterResponseDb(const ImportedFilter& filter,
                                     std::span<const double> frequenciesHz);

// The graphic EQ's curve: nodes joined linearly over log frequency, flat beyond the ends.
std::vector<double> graphicEqResponseDb(std::span<const GraphicEqNode> nodes,
                                        std::span<const double> frequenciesHz);

// count frequencies from fromHz to toHz, evenly spaced on a log scale.
std::vector<double> logSpacedFrequencies(double fromHz, double toHz, int count);

}  // namespace tq370::tuning

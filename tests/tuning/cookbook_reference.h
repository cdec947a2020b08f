#pragma once

#include <vector>

#include "tuning/filter_list.h"

// The audio-EQ cookbook's biquads at 48 kHz written out a second time, straight from its
// formulas and evaluated as H(e^jω) with complex numbers, so that the code under test is
// checked against something it does not share.
namespace tq370::tuning::reference {

constexpr double SAMPLE_RATE = 48000;

double filterDb(const ImportedFilter& f, double hz);
double sumDb(const std::vector<ImportedFilter>& filters, double hz);
// A processor band: q is the displayed Q, 3.1666… times the section's.
double processorBandDb(double frequencyHz, double displayQ, double gainDb, double hz);

}  // namespace tq370::tuning::reference

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tuning/filter_list.h"

namespace tq370::tuning {

// One EQ band as the processor holds it: a FREQ_GRID frequency, a Q_TABLE (displayed) Q
// and a gain in tenths of a dB within ±20 dB.
struct ProcessorBand {
    double frequencyHz = 0;
    double q = 0;
    int gainTenths = 0;
    bool fitted = false;  // placed by the fit rather than taken from a peaking filter

    double gainDb() const { return gainTenths / 10.0; }
};

// A crossover taken from a pass filter of the file.
struct CrossoverSetting {
    int code = 0;  // FilterCode, 12 dB/oct (6 dB/oct for a first-order filter)
    double frequencyHz = 0;
    int line = 0;
};

struct ChannelFit {
    std::vector<ProcessorBand> bands;  // at most 31, by frequency
    std::optional<CrossoverSetting> highPass;
    std::optional<CrossoverSetting> lowPass;
    std::vector<UnusedLine> notes;  // filters the bands could not take as they are
    double worstDeviationDb = 0;    // |channel − target| from 20 Hz to 20 kHz
    double worstAtHz = 0;
};

// The bands (and, with useCrossovers, the crossovers) of one channel whose response
// follows the list's: peaking filters become bands directly, snapped to what the
// processor holds; whatever remains is fitted with the free bands. Deterministic.
ChannelFit fitChannel(const FilterList& list, bool useCrossovers);

// The frequencies the deviation is measured at: 20 Hz .. 20 kHz, log spaced.
std::vector<double> deviationFrequencies();

// The summed response of the list (filters and graphic EQ) at the given frequencies.
std::vector<double> targetResponseDb(const FilterList& list, const std::vector<double>& hz);

// The response of a fit's bands and crossovers at the given frequencies.
std::vector<double> fitResponseDb(const ChannelFit& fit, const std::vector<double>& hz);

// Nearest values the processor holds: the EQ frequency, and the Q_TABLE entry whose
// stored Q acts nearest to displayQ.
int nearestEqFrequencyIndex(double hz);
int nearestQIndex(double displayQ);

}  // namespace tq370::tuning

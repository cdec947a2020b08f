/*
 * Turns an imported filter list into the processor's EQ bands and crossovers for one channel.
 * fitChannel computes the list's target response on a 256-point log grid from 20 Hz to 20 kHz. It
 * takes pass filters as crossovers and usable peaking filters as snapped bands, subtracting each
 * one's response from a running residual. Free bands are then placed greedily at the residual's
 * largest error and refined by a coordinate search with the others held in place. Every band's
 * response uses heldQ, and the worst deviation is measured on a 1000-point grid.
 */
#include "tuning/band_fit.h"

#include <algorithm>
#include <cmath>

#include "params/param_encoding.h"
#include "params/param_tables.h"
#include "response/math/filter_code.h"
#include "response/math/filter_response.h"
#include "response/math/response_grid.h"
#include "tuning/target_response.h"

namespace tq370::tuning {
namespace {

constexpr int BANDS = EQ_BAND_COUNT;
// The search runs on this coarse grid because every refineBand candidate costs a squaredError over
// all fit points; the reported deviation is checked on the denser DEVIATION_POINTS grid.
constexpr int FIT_POINTS = 256;
constexpr int DEVIATION_POINTS = 1000;
constexpr double FIT_FROM_HZ = 20;
constexpr double FIT_TO_HZ = 20000;
// Below this the residual is not worth a band.
constexpr double RESIDUAL_ENOUGH_DB = 0.05;
// 200 tenths is ±20 dB, the gain range a ProcessorBand holds.
constexpr int GAIN_LIMIT_TENTHS = 200;
constexpr double BESSEL_Q = 0.5773502691896258;  // 1/√3
constexpr double BUTTER_Q = 0.7071067811865476;  // 1/√2

// Returns the index in [first, last] whose table value is nearest x on a log scale (ratio
// distance), so 100 Hz is as far from 50 Hz as from 200 Hz. On a tie the lower index is kept
// because the comparison is strict; x must be positive.
int nearestIndex(std::span<const double> table, int first, int last, double x) {
    int best = first;
    double bestDistance = INFINITY;
    for (int i = first; i <= last; ++i) {
        const double d = std::abs(std::log(table[static_cast<std::size_t>(i)] / x));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Rounds dB to tenths, then clamps to ±200 tenths: 3.46 dB gives 35 and 25 dB gives 200.
int clampTenths(double db) {
    return std::clamp(static_cast<int>(std::lround(db * 10)), -GAIN_LIMIT_TENTHS,
                      GAIN_LIMIT_TENTHS);
}

// The Q a band acts with: its register keeps the displayed Q truncated to the register's
// resolution (0.71 is stored as 22 and acts as 0.697).
double heldQ(double displayQ) {
    return decodeQ(encodeQ(displayQ));
}

// A band in index form, for the search.
struct BandIndex {
    // Indices into FREQ_GRID and Q_TABLE plus the gain in tenths, so refineBand's integer steps
    // walk along the tables the processor offers.
    int frequency = EQ_FREQ_INDEX_MIN;
    int q = Q_INDEX_DEFAULT;
    int gainTenths = 0;
};

// Converts index form back to the displayed values a ProcessorBand stores; fitted marks bands
// placed by the search.
ProcessorBand bandOf(const BandIndex& b, bool fitted) {
    return {FREQ_GRID[static_cast<std::size_t>(b.frequency)],
            Q_TABLE[static_cast<std::size_t>(b.q)], b.gainTenths, fitted};
}

// Uses the Q the register really acts with rather than the displayed one, so the fit already
// accounts for the truncation of Q.
std::vector<double> bandDb(const BandIndex& b, const response::ResponseGrid& grid) {
    return response::peakingResponse(FREQ_GRID[static_cast<std::size_t>(b.frequency)],
                                     heldQ(Q_TABLE[static_cast<std::size_t>(b.q)]),
                                     b.gainTenths / 10.0, grid);
}

// band must have at least as many points as residual; both come from the same grid in this file.
double squaredError(const std::vector<double>& residual, const std::vector<double>& band) {
    double sum = 0;
    for (std::size_t i = 0; i < residual.size(); ++i) {
        const double e = residual[i] - band[i];
        sum += e * e;
    }
    return sum;
}

// The band that best takes up residual, starting from start: every Q at the start, then
// steps of frequency, Q and gain while one improves the fit.
BandIndex refineBand(BandIndex start, const std::vector<double>& residual,
                     const response::ResponseGrid& grid, bool scanQ) {
    // The start is the baseline, and a candidate replaces the best only if it lowers the error
    // strictly.
    BandIndex best = start;
    double bestError = squaredError(residual, bandDb(best, grid));
    // With scanQ, every distinct Q is tried at the start's frequency and gain before any stepping;
    // re-refining a placed band skips this and moves Q only by steps.
    if (scanQ) {
        for (int q = 0; q < Q_TABLE_DISTINCT; ++q) {
            BandIndex candidate = start;
            candidate.q = q;
            const double e = squaredError(residual, bandDb(candidate, grid));
            if (e < bestError) {
                bestError = e;
                best = candidate;
            }
        }
    }
    // Each round tries ±1, ±3 and ±8 on each of the three fields (18 candidates), and an
    // improvement is taken at once, so later candidates in the same round start from the newest
    // best.
    static constexpr int STEPS[] = {-8, -3, -1, 1, 3, 8};
    // At most 80 rounds; the search ends earlier as soon as a full round changes nothing.
    for (int round = 0; round < 80; ++round) {
        bool improved = false;
        for (int field = 0; field < 3; ++field) {
            for (int step : STEPS) {
                BandIndex candidate = best;
                if (field == 0) candidate.frequency += step;
                if (field == 1) candidate.q += step;
                if (field == 2) candidate.gainTenths += step;
                // Candidates outside the EQ frequency range, the distinct Q entries or ±20 dB are
                // skipped without being evaluated.
                if (candidate.frequency < EQ_FREQ_INDEX_MIN ||
                    candidate.frequency > EQ_FREQ_INDEX_MAX || candidate.q < 0 ||
                    candidate.q >= Q_TABLE_DISTINCT ||
                    std::abs(candidate.gainTenths) > GAIN_LIMIT_TENTHS) {
                    continue;
                }
                const double e = squaredError(residual, bandDb(candidate, grid));
                if (e < bestError) {
                    bestError = e;
                    best = candidate;
                    improved = true;
                }
            }
        }
        if (!improved) break;
    }
    return best;
}

void add(std::vector<double>& into, const std::vector<double>& values, double sign) {
    for (std::size_t i = 0; i < into.size(); ++i) into[i] += sign * values[i];
}

// First-order shapes always map to the Butterworth family with 0 as the first argument.
// Second-order shapes pass 1 and take the family whose Q is nearer the filter's: Q 0.6 gives
// Bessel and 0.7 gives Butterworth. The result is nullopt when encodeFilterCode has no code for
// the combination. The frequency snaps to the crossover part of FREQ_GRID.
std::optional<CrossoverSetting> crossoverOf(const ImportedFilter& f) {
    using response::FilterDirection;
    using response::FilterFamily;
    const bool low = f.shape == FilterShape::LowPass || f.shape == FilterShape::LowPass1;
    const bool firstOrder = f.shape == FilterShape::LowPass1 || f.shape == FilterShape::HighPass1;
    const FilterFamily family = !firstOrder && std::abs(f.q - BESSEL_Q) < std::abs(f.q - BUTTER_Q)
                                    ? FilterFamily::Bessel
                                    : FilterFamily::Butter;
    auto code = response::encodeFilterCode(
        firstOrder ? 0 : 1, family, low ? FilterDirection::LowPass : FilterDirection::HighPass);
    if (!code) return std::nullopt;
    const int index =
        nearestIndex(FREQ_GRID, CROSSOVER_FREQ_INDEX_MIN, CROSSOVER_FREQ_INDEX_MAX, f.frequencyHz);
    return CrossoverSetting{*code, FREQ_GRID[static_cast<std::size_t>(index)], f.line};
}

std::vector<double> crossoverDb(const CrossoverSetting& c, const std::vector<double>& hz) {
    return response::crossoverResponse(c.code, c.frequencyHz, response::ResponseGrid(hz));
}

}  // namespace

int nearestEqFrequencyIndex(double hz) {
    return nearestIndex(FREQ_GRID, EQ_FREQ_INDEX_MIN, EQ_FREQ_INDEX_MAX, hz);
}

// Compares the held Q of each entry with displayQ on a log scale, so the chosen entry is the one
// whose acting Q lies nearest, not the one whose displayed Q does.
int nearestQIndex(double displayQ) {
    int best = 0;
    double bestDistance = INFINITY;
    for (int i = 0; i < Q_TABLE_DISTINCT; ++i) {
        const double d = std::abs(std::log(heldQ(Q_TABLE[static_cast<std::size_t>(i)]) / displayQ));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

std::vector<double> deviationFrequencies() {
    return logSpacedFrequencies(FIT_FROM_HZ, FIT_TO_HZ, DEVIATION_POINTS);
}

// Adds up, in dB, the graphic EQ curve and every filter of the list, pass filters included.
std::vector<double> targetResponseDb(const FilterList& list, const std::vector<double>& hz) {
    std::vector<double> sum = graphicEqResponseDb(list.graphicEq, hz);
    for (const ImportedFilter& f : list.filters) add(sum, filterResponseDb(f, hz), 1);
    return sum;
}

// Rebuilds the response from the fit's stored displayed values, passing each Q through heldQ just
// as the search did, so it matches what the bands act as.
std::vector<double> fitResponseDb(const ChannelFit& fit, const std::vector<double>& hz) {
    const response::ResponseGrid grid(hz);
    std::vector<double> sum(hz.size(), 0.0);
    for (const ProcessorBand& b : fit.bands) {
        add(sum, response::peakingResponse(b.frequencyHz, heldQ(b.q), b.gainDb(), grid), 1);
    }
    if (fit.highPass) add(sum, crossoverDb(*fit.highPass, hz), 1);
    if (fit.lowPass) add(sum, crossoverDb(*fit.lowPass, hz), 1);
    return sum;
}

ChannelFit fitChannel(const FilterList& list, bool useCrossovers) {
    ChannelFit fit;
    // The residual starts as the full target; every band or crossover taken is subtracted, so what
    // remains is what the free bands must make up.
    const std::vector<double> hz = logSpacedFrequencies(FIT_FROM_HZ, FIT_TO_HZ, FIT_POINTS);
    const response::ResponseGrid grid(hz);
    std::vector<double> residual = targetResponseDb(list, hz);

    for (const ImportedFilter& f : list.filters) {
        const bool pass = f.shape == FilterShape::LowPass || f.shape == FilterShape::HighPass ||
                          f.shape == FilterShape::LowPass1 || f.shape == FilterShape::HighPass1;
        if (pass && useCrossovers) {
            const bool low = f.shape == FilterShape::LowPass || f.shape == FilterShape::LowPass1;
            // Only the first low pass and the first high pass become crossovers. A later one of
            // the same kind, or one crossoverOf cannot encode, stays in the residual with a note.
            auto& slot = low ? fit.lowPass : fit.highPass;
            if (!slot) {
                slot = crossoverOf(f);
                if (slot) {
                    add(residual, crossoverDb(*slot, hz), -1);
                    continue;
                }
            }
            fit.notes.push_back({f.line, "a second pass filter of one kind: fitted with bands"});
            continue;
        }
        // Shelves, notches, band passes, and pass filters when crossovers are off, all stay in the
        // residual for the free bands.
        if (f.shape != FilterShape::Peaking) continue;  // left in the residual, fitted below
        const double displayQ = f.q * Q_DISPLAY_SCALE;
        const double gainTenths = f.gainDb * 10;
        // Under 0.5 tenths the gain rounds to 0, so no band is given; the filter's tiny response
        // stays in the residual.
        if (std::abs(gainTenths) < 0.5) {
            fit.notes.push_back({f.line, "gain 0 dB: nothing to set"});
        } else if (static_cast<int>(fit.bands.size()) == BANDS) {
            fit.notes.push_back({f.line, "more peaking filters than the 31 bands"});
        } else if (std::abs(gainTenths) > GAIN_LIMIT_TENTHS + 0.5) {
            fit.notes.push_back({f.line, "gain beyond ±20 dB: fitted with bands"});
        } else if (displayQ < Q_TABLE.front() * 0.98 || displayQ > Q_TABLE.back() * 1.02) {
            fit.notes.push_back({f.line, "Q outside what a band holds: fitted with bands"});
        } else {
            const BandIndex b{nearestEqFrequencyIndex(f.frequencyHz), nearestQIndex(displayQ),
                              clampTenths(f.gainDb)};
            add(residual, bandDb(b, grid), -1);
            fit.bands.push_back(bandOf(b, false));
        }
    }

    // Free bands take up what is left, largest error first, then each is refined with the
    // others in place.
    std::vector<BandIndex> fitted;
    // Each loop places one free band at the grid point with the largest |residual| (the first such
    // point on a tie). It starts with the default Q and that residual as its gain, clamped to ±20
    // dB.
    while (static_cast<int>(fit.bands.size() + fitted.size()) < BANDS) {
        std::size_t worst = 0;
        for (std::size_t i = 1; i < residual.size(); ++i) {
            if (std::abs(residual[i]) > std::abs(residual[worst])) worst = i;
        }
        // Stops when the largest error is under 0.05 dB, or when refinement ends at 0 gain, since
        // such a band would change nothing and the next loop would pick the same point.
        if (std::abs(residual[worst]) < RESIDUAL_ENOUGH_DB) break;
        const BandIndex start{nearestEqFrequencyIndex(hz[worst]), Q_INDEX_DEFAULT,
                              clampTenths(residual[worst])};
        const BandIndex band = refineBand(start, residual, grid, true);
        if (band.gainTenths == 0) break;
        add(residual, bandDb(band, grid), -1);
        fitted.push_back(band);
    }
    // Three passes of refinement: each band's response is added back, so the band is refined
    // against the residual of all the others, and then subtracted again. Q moves only by steps
    // here.
    for (int pass = 0; pass < 3; ++pass) {
        for (BandIndex& band : fitted) {
            add(residual, bandDb(band, grid), 1);
            band = refineBand(band, residual, grid, false);
            add(residual, bandDb(band, grid), -1);
        }
    }
    for (const BandIndex& b : fitted) {
        // Bands refined to 0 gain are dropped, which can leave bands of the processor unused.
        if (b.gainTenths != 0) fit.bands.push_back(bandOf(b, true));
    }
    // Direct and fitted bands are mixed by frequency; the sort is stable, so at equal frequency
    // the direct bands stay first.
    std::stable_sort(fit.bands.begin(), fit.bands.end(),
                     [](const auto& a, const auto& b) { return a.frequencyHz < b.frequencyHz; });

    // The deviation is measured on the denser grid against the target recomputed there, so peaks
    // between fit points count. worstAtHz keeps the first frequency where the maximum is reached.
    const std::vector<double> dense = deviationFrequencies();
    const std::vector<double> target = targetResponseDb(list, dense);
    const std::vector<double> got = fitResponseDb(fit, dense);
    for (std::size_t i = 0; i < dense.size(); ++i) {
        const double d = std::abs(got[i] - target[i]);
        if (d > fit.worstDeviationDb) {
            fit.worstDeviationDb = d;
            fit.worstAtHz = dense[i];
        }
    }
    return fit;
}

}  // namespace tq370::tuning

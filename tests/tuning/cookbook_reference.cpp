/*
 * Computes a reference magnitude in dB for an imported filter at one frequency, at SAMPLE_RATE.
 * filterDb sends the four first-order shapes to their warped analogue prototype. It builds
 * cookbook biquad coefficients for every other shape and evaluates them on the unit circle. sumDb
 * adds the dB of a list of sections, because cascaded responses multiply. processorBandDb builds a
 * band from a frequency, a gain and a displayed Q, then measures it through filterDb.
 */
#include "tuning/cookbook_reference.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace tq370::tuning::reference {
namespace {

using Complex = std::complex<double>;

struct Biquad {
    double b0, b1, b2, a0, a1, a2;
};

// z1 is e^(-jω) with ω = 2π·hz/fs, and the ratio of the two polynomials is H. The result does not
// depend on dividing the coefficients by a0. At 12000 Hz, ω = π/2, so z1 = -j and z2 = -1.
double magnitudeDb(const Biquad& c, double hz) {
    const Complex z1 = std::polar(1.0, -2 * std::numbers::pi * hz / SAMPLE_RATE);
    const Complex z2 = z1 * z1;
    return 20 *
           std::log10(std::abs((c.b0 + c.b1 * z1 + c.b2 * z2) / (c.a0 + c.a1 * z1 + c.a2 * z2)));
}

// A first-order section as its analogue prototype, the frequency warped as the bilinear
// transform does: s = j · tan(π f / fs) / tan(π f0 / fs).
double firstOrderDb(const ImportedFilter& f, double hz) {
    // At hz equal to the corner the ratio is 1, so s = j: LowPass1 then gives |1/(j+1)|, which is
    // -3.01 dB.
    const Complex s(0, std::tan(std::numbers::pi * hz / SAMPLE_RATE) /
                           std::tan(std::numbers::pi * f.frequencyHz / SAMPLE_RATE));
    const double g = std::pow(10, f.gainDb / 20);
    Complex h = 1;
    switch (f.shape) {
        case FilterShape::LowPass1:
            h = 1.0 / (s + 1.0);
            break;
        case FilterShape::HighPass1:
            h = s / (s + 1.0);
            break;
        // The gain is split around f0: g well below it, 1 well above (and the other way).
        case FilterShape::LowShelf1:
            // At f0 (s = j) the magnitude is √g, which is half the dB gain: with g = 4 (12 dB),
            // |j+2| / |j+0.5| = 2, or 6 dB.
            h = (s + std::sqrt(g)) / (s + 1 / std::sqrt(g));
            break;
        case FilterShape::HighShelf1:
            // As s goes to 0 this tends to 1, and as s grows it tends to g. At s = j it is again
            // √g, half the dB gain.
            h = (g * s + std::sqrt(g)) / (s + std::sqrt(g));
            break;
        // Only first-order shapes reach this function from filterDb, so this case leaves h at 1,
        // or 0 dB.
        default:
            break;
    }
    return 20 * std::log10(std::abs(h));
}

Biquad biquadOf(const ImportedFilter& f) {
    const double w = 2 * std::numbers::pi * f.frequencyHz / SAMPLE_RATE;
    const double cw = std::cos(w);
    // A is the square root of the linear gain. Peaks and shelves reach A², the full gain, at their
    // extremes.
    const double A = std::pow(10, f.gainDb / 40);
    // A Q above zero sets the bandwidth directly. Otherwise the shelf-slope form is used: slope 1
    // makes the root √2, so alpha is sin(w)/√2.
    const double alpha = f.q > 0 ? std::sin(w) / (2 * f.q)
                                 : std::sin(w) / 2 * std::sqrt((A + 1 / A) * (1 / f.slope - 1) + 2);
    // This shelf term appears with both signs in the LowShelf and HighShelf coefficients below.
    const double sa = 2 * std::sqrt(A) * alpha;
    switch (f.shape) {
        case FilterShape::Peaking:
            return {1 + alpha * A, -2 * cw, 1 - alpha * A, 1 + alpha / A, -2 * cw, 1 - alpha / A};
        case FilterShape::LowPass:
            return {(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
        case FilterShape::HighPass:
            return {(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
        case FilterShape::BandPass:
            return {alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha};
        case FilterShape::Notch:
            return {1, -2 * cw, 1, 1 + alpha, -2 * cw, 1 - alpha};
        case FilterShape::LowShelf:
            return {A * ((A + 1) - (A - 1) * cw + sa), 2 * A * ((A - 1) - (A + 1) * cw),
                    A * ((A + 1) - (A - 1) * cw - sa), (A + 1) + (A - 1) * cw + sa,
                    -2 * ((A - 1) + (A + 1) * cw),     (A + 1) + (A - 1) * cw - sa};
        case FilterShape::HighShelf:
            return {A * ((A + 1) + (A - 1) * cw + sa), -2 * A * ((A - 1) + (A + 1) * cw),
                    A * ((A + 1) + (A - 1) * cw - sa), (A + 1) - (A - 1) * cw + sa,
                    2 * ((A - 1) - (A + 1) * cw),      (A + 1) - (A - 1) * cw - sa};
        default:
            // Unknown shapes pass through unchanged: b0 = a0 = 1 gives 0 dB at every frequency.
            return {1, 0, 0, 1, 0, 0};
    }
}

bool isFirstOrder(FilterShape s) {
    return s == FilterShape::LowPass1 || s == FilterShape::HighPass1 ||
           s == FilterShape::LowShelf1 || s == FilterShape::HighShelf1;
}

}  // namespace

double filterDb(const ImportedFilter& f, double hz) {
    return isFirstOrder(f.shape) ? firstOrderDb(f, hz) : magnitudeDb(biquadOf(f), hz);
}

double sumDb(const std::vector<ImportedFilter>& filters, double hz) {
    double sum = 0;
    for (const ImportedFilter& f : filters) sum += filterDb(f, hz);
    return sum;
}

double processorBandDb(double frequencyHz, double displayQ, double gainDb, double hz) {
    // Only the frequency, the Q and the gain are set. The shape stays whatever an ImportedFilter
    // holds by default.
    ImportedFilter band;
    band.frequencyHz = frequencyHz;
    band.q = displayQ / 3.1666666666666665;
    band.gainDb = gainDb;
    return filterDb(band, hz);
}

}  // namespace tq370::tuning::reference

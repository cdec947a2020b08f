/*
 * Computes magnitude responses in dB, either for one imported filter or for a graphic EQ's node
 * curve, at a caller's list of frequencies. coefficientsOf turns a filter into biquad
 * coefficients: cookbook second-order forms, or first-order sections through the bilinear
 * transform. magnitudeDb then evaluates those coefficients on the unit circle at omega(hz).
 * graphicEqResponseDb interpolates between nodes instead, and logSpacedFrequencies builds a
 * frequency grid for either function.
 */
#include "tuning/target_response.h"

#include <cmath>
#include <numbers>

#include "response/math/biquad.h"
#include "response/math/response_constants.h"

namespace tq370::tuning {
namespace {

using response::BiquadCoefficients;

// Radians per sample: half of SAMPLE_RATE_HZ maps to π, the Nyquist frequency.
double omega(double hz) {
    return 2 * std::numbers::pi * hz / response::SAMPLE_RATE_HZ;
}

// |H(e^jw)| in dB of b0 + b1 z^-1 + b2 z^-2 over a0 + a1 z^-1 + a2 z^-2.
double magnitudeDb(const BiquadCoefficients& k, double w) {
    // With z = e^{jw}, z^-1 = cos w − j sin w, so real parts gather cosines and imaginary parts
    // the negated sines. The ratio of squared magnitudes goes through 10·log10, which equals
    // 20·log10 of the amplitude ratio; a zero numerator gives −infinity.
    const double c1 = std::cos(w), s1 = std::sin(w);
    const double c2 = std::cos(2 * w), s2 = std::sin(2 * w);
    const double nr = k.b0 + k.b1 * c1 + k.b2 * c2, ni = -(k.b1 * s1 + k.b2 * s2);
    const double dr = k.a0 + k.a1 * c1 + k.a2 * c2, di = -(k.a1 * s1 + k.a2 * s2);
    return 10 * std::log10((nr * nr + ni * ni) / (dr * dr + di * di));
}

// A first-order analog section (n1 s + n0) / (d1 s + d0), normalised to the centre
// frequency, through the bilinear transform.
BiquadCoefficients firstOrder(double n1, double n0, double d1, double d0, double w0) {
    // k = cot(w0/2) prewarps the transform so that the analog corner s = j1 lands exactly on w0.
    // Substituting s = k(1−z^-1)/(1+z^-1) and clearing (1+z^-1) gives b0 = n1·k + n0 and b1 = n0 −
    // n1·k, with the same pattern for a0 and a1.
    const double k = 1 / std::tan(w0 / 2);
    BiquadCoefficients c;
    c.b0 = n1 * k + n0;
    c.b1 = n0 - n1 * k;
    c.b2 = 0;
    c.a0 = d1 * k + d0;
    c.a1 = d0 - d1 * k;
    c.a2 = 0;
    return c;
}

BiquadCoefficients coefficientsOf(const ImportedFilter& f) {
    const double w0 = omega(f.frequencyHz);
    const double cw = std::cos(w0), sw = std::sin(w0);
    // The square root of the linear gain, as the cookbook's peaking and shelf forms use it: +6 dB
    // gives a ≈ 1.41.
    const double a = std::pow(10.0, f.gainDb / 40);
    // With q > 0, alpha comes from Q; otherwise it comes from the shelf slope. With slope 1,
    // (1/slope − 1) is 0 and the root is √2, so alpha = sw/√2, the same as Q ≈ 0.707.
    const double alpha =
        f.q > 0 ? sw / (2 * f.q) : sw / 2 * std::sqrt((a + 1 / a) * (1 / f.slope - 1) + 2);
    // The full linear amplitude gain, used only by the first-order shelves.
    const double g = std::pow(10.0, f.gainDb / 20);
    BiquadCoefficients c;
    switch (f.shape) {
        case FilterShape::Peaking:
            c = {1 + alpha * a, -2 * cw, 1 - alpha * a, 1 + alpha / a, -2 * cw, 1 - alpha / a};
            break;
        case FilterShape::LowPass:
            c = {(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
            break;
        case FilterShape::HighPass:
            c = {(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
            break;
        case FilterShape::BandPass:
            c = {alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha};
            break;
        case FilterShape::Notch:
            c = {1, -2 * cw, 1, 1 + alpha, -2 * cw, 1 - alpha};
            break;
        case FilterShape::LowShelf: {
            const double r = 2 * std::sqrt(a) * alpha;
            c = {a * ((a + 1) - (a - 1) * cw + r), 2 * a * ((a - 1) - (a + 1) * cw),
                 a * ((a + 1) - (a - 1) * cw - r), (a + 1) + (a - 1) * cw + r,
                 -2 * ((a - 1) + (a + 1) * cw),    (a + 1) + (a - 1) * cw - r};
            break;
        }
        case FilterShape::HighShelf: {
            const double r = 2 * std::sqrt(a) * alpha;
            c = {a * ((a + 1) + (a - 1) * cw + r), -2 * a * ((a - 1) + (a + 1) * cw),
                 a * ((a + 1) + (a - 1) * cw - r), (a + 1) - (a - 1) * cw + r,
                 2 * ((a - 1) - (a + 1) * cw),     (a + 1) - (a - 1) * cw - r};
            break;
        }
        case FilterShape::LowPass1:
            c = firstOrder(0, 1, 1, 1, w0);
            break;
        case FilterShape::HighPass1:
            c = firstOrder(1, 0, 1, 1, w0);
            break;
        case FilterShape::LowShelf1:  // (s + √g) / (s + 1/√g): g below, 1 above
            c = firstOrder(1, std::sqrt(g), 1, 1 / std::sqrt(g), w0);
            break;
        case FilterShape::HighShelf1:  // (g s + √g) / (s + √g): 1 below, g above
            c = firstOrder(g, std::sqrt(g), 1, std::sqrt(g), w0);
            break;
    }
    return c;
}

}  // namespace

std::vector<double> filterResponseDb(const ImportedFilter& filter,
                                     std::span<const double> frequenciesHz) {
    const BiquadCoefficients k = coefficientsOf(filter);
    std::vector<double> out;
    out.reserve(frequenciesHz.size());
    for (double hz : frequenciesHz) out.push_back(magnitudeDb(k, omega(hz)));
    return out;
}

std::vector<double> graphicEqResponseDb(std::span<const GraphicEqNode> nodes,
                                        std::span<const double> frequenciesHz) {
    // Every frequency starts at 0 dB, so an empty node list gives a flat curve.
    std::vector<double> out(frequenciesHz.size(), 0.0);
    if (nodes.empty()) return out;
    for (std::size_t i = 0; i < frequenciesHz.size(); ++i) {
        const double hz = frequenciesHz[i];
        if (hz <= nodes.front().frequencyHz) {
            out[i] = nodes.front().gainDb;
            continue;
        }
        if (hz >= nodes.back().frequencyHz) {
            out[i] = nodes.back().gainDb;
            continue;
        }
        // Here hz lies strictly between the first and last node, so with ascending nodes the
        // search stops at or before the last one, on the first node at or above hz.
        std::size_t k = 1;
        while (nodes[k].frequencyHz < hz) ++k;
        const GraphicEqNode& lo = nodes[k - 1];
        const GraphicEqNode& hi = nodes[k];
        const double span = std::log(hi.frequencyHz / lo.frequencyHz);
        // The guard avoids division by zero, and t = 1 then takes hi's gain. Example: lo is 100 Hz
        // at 0 dB, hi is 400 Hz at 6 dB, hz is 200; t = ln2/ln4 = 0.5, giving 3 dB.
        const double t = span > 0 ? std::log(hz / lo.frequencyHz) / span : 1;
        out[i] = lo.gainDb + t * (hi.gainDb - lo.gainDb);
    }
    return out;
}

std::vector<double> logSpacedFrequencies(double fromHz, double toHz, int count) {
    std::vector<double> out;
    if (count < 1) return out;
    if (count == 1) return {fromHz};
    // Equal ratios between neighbours: from 20 to 20000 Hz with count 4, the step is ln(1000)/3,
    // giving 20, 200, 2000 and 20000 Hz.
    const double step = std::log(toHz / fromHz) / (count - 1);
    for (int i = 0; i < count; ++i) out.push_back(fromHz * std::exp(step * i));
    // Sets the end exactly, removing the rounding that exp leaves.
    out.back() = toHz;
    return out;
}

}  // namespace tq370::tuning

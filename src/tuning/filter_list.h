#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Filter lists as measurement and EQ tools write them: an EQ tool's configuration text
// ("Preamp:", "Filter:", "Channel:", "GraphicEQ:"), a measurement tool's filter settings
// export, and an auto-EQ ParametricEQ.txt. One reader serves all three; what tells them
// apart only changes how a shelf's frequency is meant.
namespace tq370::tuning {

enum class FilterListFormat { EqConfiguration, FilterSettings, AutoEq };

enum class FilterShape {
    Peaking,
    LowPass,     // second order, with q
    HighPass,    // second order, with q
    LowPass1,    // first order
    HighPass1,   // first order
    BandPass,    // with q, 0 dB at the centre
    Notch,       // with q
    LowShelf,    // second order: q, or slope when q is 0
    HighShelf,   // second order: q, or slope when q is 0
    LowShelf1,   // first order
    HighShelf1,  // first order
};

// One filter as the file means it, at the centre (or corner of a pass filter) frequency;
// q is the section's quality factor (not the processor's displayed Q).
struct ImportedFilter {
    FilterShape shape = FilterShape::Peaking;
    double frequencyHz = 0;
    double gainDb = 0;
    double q = 0;
    double slope = 0;  // shelves without a q: the cookbook's S (1 = steepest)
    int line = 0;      // 1-based line of the file
};

struct GraphicEqNode {
    double frequencyHz = 0;
    double gainDb = 0;
};

struct UnusedLine {
    int line = 0;  // 1-based
    std::string reason;
};

struct FilterList {
    FilterListFormat format = FilterListFormat::EqConfiguration;
    std::vector<ImportedFilter> filters;
    std::vector<GraphicEqNode> graphicEq;  // sorted by frequency; empty when none
    double preampDb = 0;
    bool hasPreamp = false;
    std::vector<UnusedLine> unused;  // every non-blank line that contributed nothing
};

// Reads a filter list. Only filters of the chosen channel are taken: channel names as the
// file writes them (L, R, C, LFE, RL, RR, RC, SL, SR or 1-based numbers); empty takes the
// filters that apply before any "Channel:" line and those of the first channel section.
// Never fails: what cannot be used is listed with its line and the reason.
FilterList readFilterList(std::string_view text, std::string_view channel = {});

// A number as these files write it: a decimal comma, '.' as thousands separator when a
// comma follows, a no-break space inside. nullopt when it is not one.
std::optional<double> parseListNumber(std::string_view text);
// The frequency reading: parseListNumber, then the thousands rule of older tools (five or
// more characters, no exponent, '.' fourth from the end: "8.000" is 8000).
std::optional<double> parseListFrequency(std::string_view text);

// Q of a bandwidth in octaves at a frequency (48 kHz).
double qFromBandwidth(double octaves, double frequencyHz);

}  // namespace tq370::tuning

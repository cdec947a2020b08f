/*
 * Parses equalizer filter-list text into a FilterList for one channel. The text is split into
 * lines, and the format is guessed as a Filter Settings export, a strict Auto-EQ list or a general
 * configuration. Each line is read as a Channel, Filter, Preamp or GraphicEQ command. readFilter
 * reads the type words before Fc with readType and the keyed fields after it with readFields,
 * fills defaults, checks ranges and moves shelf corners to centres. Every line not used is
 * recorded with its number and a reason.
 */
#include "tuning/filter_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <regex>
#include <set>

#include "response/math/response_constants.h"

namespace tq370::tuning {
namespace {

// The Q given to LP, HP and BP filters written without one.
constexpr double PASS_FILTER_Q = 0.7071067811865476;  // 1/√2
// Shelf slope S for a second-order shelf given neither a Q nor a slope, in units where 1 is 12
// dB/oct: 0.9 is 10.8 dB/oct.
constexpr double DEFAULT_SHELF_SLOPE = 0.9;
constexpr double DEFAULT_NOTCH_Q = 30;
// Filter frequencies must lie strictly between 0 and this.
constexpr double NYQUIST_HZ = response::SAMPLE_RATE_HZ / 2;

// Trims spaces, tabs and carriage returns only; newlines are already removed by linesOf.
std::string_view trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Splits on spaces and tabs only, dropping empty tokens: "Fc  100\tHz" gives Fc, 100 and Hz.
std::vector<std::string> tokensOf(std::string_view text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) tokens.emplace_back(text.substr(start, i - start));
    }
    return tokens;
}

// Drops each two-byte UTF-8 no-break space (0xC2 0xA0), so a number with one between its digit
// groups parses: "1 000" written with one becomes "1000".
std::string withoutNoBreakSpaces(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0xA0) {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Joins tokens [from, to) with single spaces; an empty range gives an empty string.
std::string joined(const std::vector<std::string>& tokens, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (i > from ? " " : "") + tokens[i];
    return out;
}

// %g keeps messages short: 24000 prints as 24000 and 0.5 as 0.5.
std::string formatted(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The fields of a filter line after its on/off word and its type.
struct FilterFields {
    std::optional<double> frequencyHz;
    std::optional<double> gainDb;
    std::optional<double> q;
    std::optional<double> bandwidthOctaves;
    std::string problem;  // a field that could not be read
};

// Walks key/value pairs from i: Fc (with an optional "Hz" or a split "H z"), Gain (with an
// optional dB), Q, and BW Oct. It stops at the first problem or at T60, and a repeated key
// overwrites the earlier value.
FilterFields readFields(const std::vector<std::string>& t, std::size_t i) {
    FilterFields f;
    auto number = [&](std::size_t at, bool frequency) -> std::optional<double> {
        // A key at the end of the line yields nullopt, which the caller reports as a missing
        // value.
        if (at >= t.size()) return std::nullopt;
        return frequency ? parseListFrequency(t[at]) : parseListNumber(t[at]);
    };
    while (i < t.size() && f.problem.empty()) {
        const std::string& key = t[i];
        if (key == "Fc") {
            f.frequencyHz = number(i + 1, true);
            if (!f.frequencyHz) f.problem = "Fc without a frequency";
            i += 2;
            if (i < t.size() && t[i] == "Hz") {
                ++i;
            } else if (i + 1 < t.size() && t[i] == "H" && t[i + 1] == "z") {
                i += 2;
            }
        } else if (key == "Gain") {
            f.gainDb = number(i + 1, false);
            if (!f.gainDb) f.problem = "Gain without a number";
            i += 2;
            if (i < t.size() && (t[i] == "dB" || t[i] == "db")) ++i;
        } else if (key == "Q") {
            f.q = number(i + 1, false);
            if (!f.q) f.problem = "Q without a number";
            i += 2;
        } else if (key == "BW" && i + 1 < t.size() && t[i + 1] == "Oct") {
            f.bandwidthOctaves = number(i + 2, false);
            if (!f.bandwidthOctaves) f.problem = "BW Oct without a number";
            i += 3;
        } else if (key == "T60") {
            break;  // a modal filter's decay target: nothing of the response
        } else {
            f.problem = "unexpected '" + key + "'";
        }
    }
    return f;
}

enum class ShelfFrequency { Centre, Corner };

struct TypeReading {
    std::optional<FilterShape> shape;
    bool needsWidth = false;  // peaking: a Q or a bandwidth must be given
    double defaultQ = 0;
    double slopeDbPerOctave = 0;  // a shelf's slope written in its type ("LSC 10.8 dB")
    ShelfFrequency shelfFrequency = ShelfFrequency::Centre;
    std::string problem;
};

bool isShelf(FilterShape s) {
    return s == FilterShape::LowShelf || s == FilterShape::HighShelf ||
           s == FilterShape::LowShelf1 || s == FilterShape::HighShelf1;
}

// The type is matched on its words joined by single spaces, so "LP  Q" with two spaces matches "LP
// Q". AP and None give a problem and no shape; an unknown type names the joined words.
TypeReading readType(const std::vector<std::string>& typeTokens, FilterListFormat format,
                     bool hasQ) {
    TypeReading r;
    const std::string type = joined(typeTokens, 0, typeTokens.size());
    const std::string head = typeTokens.empty() ? "" : typeTokens[0];
    if (type == "PK" || type == "PEQ" || type == "Modal") {
        r.shape = FilterShape::Peaking;
        r.needsWidth = true;
    } else if (type == "LP" || type == "LPQ" || type == "LP Q") {
        r.shape = FilterShape::LowPass;
        r.defaultQ = PASS_FILTER_Q;
    } else if (type == "HP" || type == "HPQ" || type == "HP Q") {
        r.shape = FilterShape::HighPass;
        r.defaultQ = PASS_FILTER_Q;
    } else if (type == "LP1") {
        r.shape = FilterShape::LowPass1;
    } else if (type == "HP1") {
        r.shape = FilterShape::HighPass1;
    } else if (type == "BP") {
        r.shape = FilterShape::BandPass;
        r.defaultQ = PASS_FILTER_Q;
    } else if (type == "NO" || type == "Notch" || type == "Notch Q") {
        r.shape = FilterShape::Notch;
        r.defaultQ = DEFAULT_NOTCH_Q;
    } else if (type == "AP" || type == "All pass") {
        r.problem = "an all-pass filter changes only the phase";
    } else if (type == "None") {
        r.problem = "type None";
    } else if ((head == "LS" || head == "HS") && typeTokens.size() == 2 &&
               (typeTokens[1] == "6dB" || typeTokens[1] == "12dB")) {
        const bool first = typeTokens[1] == "6dB";
        r.shape = head == "LS" ? (first ? FilterShape::LowShelf1 : FilterShape::LowShelf)
                               : (first ? FilterShape::HighShelf1 : FilterShape::HighShelf);
        r.slopeDbPerOctave = first ? 6 : 12;
        r.shelfFrequency = ShelfFrequency::Corner;
    } else if (type == "LS" || type == "HS") {
        r.shape = head == "LS" ? FilterShape::LowShelf : FilterShape::HighShelf;
        // Auto-EQ files wrote centre shelves with these names before LSC and HSC.
        r.shelfFrequency = format == FilterListFormat::AutoEq && hasQ ? ShelfFrequency::Centre
                                                                      : ShelfFrequency::Corner;
    } else if (type == "LS Q" || type == "HS Q") {
        r.shape = head == "LS" ? FilterShape::LowShelf : FilterShape::HighShelf;
    } else if ((head == "LSC" || head == "HSC") &&
               (typeTokens.size() == 1 || (typeTokens.size() == 3 && typeTokens[2] == "dB"))) {
        r.shape = head == "LSC" ? FilterShape::LowShelf : FilterShape::HighShelf;
        if (typeTokens.size() == 3) {
            auto slope = parseListNumber(typeTokens[1]);
            if (!slope || *slope <= 0 || *slope > 12) {
                r.shape.reset();
                r.problem = "shelf slope '" + typeTokens[1] + "' is not 0..12 dB/oct";
            } else {
                r.slopeDbPerOctave = *slope;
            }
        }
    } else {
        r.problem = "unknown filter type '" + type + "'";
    }
    return r;
}

// The cookbook's shelf slope S of a shelf given by its Q (1/Q² = (A + 1/A)(1/S − 1) + 2),
// at most 1: a resonant shelf is no steeper than 12 dB/oct where it leaves 0 dB.
double equivalentSlope(const ImportedFilter& f) {
    // A non-positive Q marks a shelf given by slope, and its slope is returned as it is. Example:
    // gain 6 dB and Q 0.7071 give 1/Q² − 2 = 0, so S = 1, which is returned as 1 since only values
    // inside (0, 1) pass.
    if (f.q <= 0) return f.slope;
    const double a = std::pow(10, std::abs(f.gainDb) / 40);
    const double s = 1 / ((1 / (f.q * f.q) - 2) / (a + 1 / a) + 1);
    return s > 0 && s < 1 ? s : 1;
}

// What a "Filter...:" line holds, or why it holds nothing.
struct FilterReading {
    std::optional<ImportedFilter> filter;
    std::string problem;
};

// The order of checks decides which problem a line reports: ON/OFF first, then the type, then
// field problems, then Fc, its range, the width, Q and gain.
FilterReading readFilter(std::string_view parameters, FilterListFormat format) {
    const std::vector<std::string> t = tokensOf(parameters);
    FilterReading out;
    if (t.empty() || (t[0] != "ON" && t[0] != "OFF")) {
        out.problem = "no ON or OFF";
        return out;
    }
    if (t[0] == "OFF") {
        out.problem = "the filter is OFF";
        return out;
    }
    std::size_t fc = 1;
    while (fc < t.size() && t[fc] != "Fc") ++fc;
    const std::vector<std::string> typeTokens(t.begin() + 1, t.begin() + static_cast<long>(fc));
    const FilterFields fields = readFields(t, fc);
    // hasQ lets readType tell Auto-EQ's centre LS/HS from a corner one.
    TypeReading type = readType(typeTokens, format, fields.q.has_value());
    if (!type.shape) {
        out.problem = type.problem;
        return out;
    }
    if (!fields.problem.empty()) {
        out.problem = fields.problem;
        return out;
    }
    if (!fields.frequencyHz) {
        out.problem = "no Fc frequency";
        return out;
    }
    const double hz = *fields.frequencyHz;
    // Rejects 0, negative frequencies and anything at or above NYQUIST_HZ.
    if (!(hz > 0 && hz < NYQUIST_HZ)) {
        out.problem = "frequency " + formatted(hz) + " Hz is outside 0..24000 Hz";
        return out;
    }
    ImportedFilter f;
    f.shape = *type.shape;
    f.frequencyHz = hz;
    f.gainDb = fields.gainDb.value_or(0);
    // A given Q wins over BW Oct. Without either, a peaking filter fails and other shapes take
    // their type's default Q, which is 0 for shelves and first-order filters.
    if (fields.q) {
        f.q = *fields.q;
    } else if (fields.bandwidthOctaves) {
        if (!(*fields.bandwidthOctaves > 0)) {
            out.problem = "bandwidth " + formatted(*fields.bandwidthOctaves) + " is not positive";
            return out;
        }
        f.q = qFromBandwidth(*fields.bandwidthOctaves, hz);
        if (!(f.q > 0 && std::isfinite(f.q))) {
            out.problem = "bandwidth " + formatted(*fields.bandwidthOctaves) +
                          " octaves gives no usable Q at " + formatted(hz) + " Hz";
            return out;
        }
    } else if (type.needsWidth) {
        out.problem = "a peaking filter needs a Q or a bandwidth";
        return out;
    } else {
        f.q = type.defaultQ;
    }
    // A given Q must be positive; this is checked after the width choice, so it applies to every
    // shape.
    if (fields.q && !(*fields.q > 0)) {
        out.problem = "Q " + formatted(*fields.q) + " is not positive";
        return out;
    }
    // The gain is optional and defaults to 0 dB, but any gain given must lie within ±60 dB.
    if (!std::isfinite(f.gainDb) || std::abs(f.gainDb) > 60) {
        out.problem = "gain " + formatted(f.gainDb) + " dB is beyond ±60 dB";
        return out;
    }
    if (isShelf(f.shape)) {
        // Second-order shelves with a slope in their type, or without a Q, are described by slope
        // S instead, with q 0 marking that: "LSC 6 dB" gives S = 0.5. First-order shelves keep
        // their Q.
        if (f.shape == FilterShape::LowShelf || f.shape == FilterShape::HighShelf) {
            if (type.slopeDbPerOctave > 0) {
                f.q = 0;
                f.slope = type.slopeDbPerOctave / 12;
            } else if (!fields.q) {
                f.q = 0;
                f.slope = DEFAULT_SHELF_SLOPE;
            }
        }
        if (type.shelfFrequency == ShelfFrequency::Corner) {
            // A corner is where the shelf leaves 0 dB; its centre lies half the transition
            // further in: |gain| / slope octaves wide.
            const double slopeDb =
                type.slopeDbPerOctave > 0 ? type.slopeDbPerOctave : 12 * equivalentSlope(f);
            const double halfOctaves = std::abs(f.gainDb) / (2 * slopeDb);
            const bool low = f.shape == FilterShape::LowShelf || f.shape == FilterShape::LowShelf1;
            f.frequencyHz = hz * std::pow(2.0, low ? -halfOctaves : halfOctaves);
            if (!(f.frequencyHz > 0 && f.frequencyHz < NYQUIST_HZ)) {
                out.problem = "the shelf's centre, " + formatted(f.frequencyHz) +
                              " Hz, lies outside 0..24000 Hz";
                return out;
            }
        }
    }
    out.filter = f;
    return out;
}

// Matches only the exact Auto-EQ line shape: a whole-hertz Fc, a gain with one decimal and a Q
// with decimals, single spaces, nothing else on the line.
bool isAutoEqLine(std::string_view line) {
    static const std::regex strict(
        R"(Filter [0-9]+: ON (PK|LSC|HSC|LS|HS) Fc [0-9]+ Hz Gain -?[0-9]+\.[0-9] dB Q [0-9]+\.[0-9]+)");
    return std::regex_match(line.begin(), line.end(), strict);
}

// Splits on \n and drops one trailing \r. A final newline adds no empty line, while empty lines in
// between are kept, so line numbers stay right.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A Filter Settings header decides at once. Otherwise the format is AutoEq only when there is a
// Filter line, every Filter line is strict, and no Channel or GraphicEQ line appears; Preamp and
// comment lines do not affect the choice.
FilterListFormat detectFormat(const std::vector<std::string_view>& lines) {
    bool anyFilter = false;
    bool allStrict = true;
    for (std::string_view raw : lines) {
        const std::string_view line = trim(raw);
        if (line == "Filter Settings file" || line.starts_with("Equaliser:")) {
            return FilterListFormat::FilterSettings;
        }
        if (line.starts_with("Filter")) {
            anyFilter = true;
            allStrict = allStrict && isAutoEqLine(line);
        } else if (line.starts_with("Channel:") || line.starts_with("GraphicEQ:")) {
            allStrict = false;
        }
    }
    return anyFilter && allStrict ? FilterListFormat::AutoEq : FilterListFormat::EqConfiguration;
}

// Reads "FREQ GAIN; FREQ GAIN; ...". A malformed or empty pair, a non-positive frequency or a gain
// beyond ±60 dB rejects the whole line. A trailing semicolon is allowed, and the nodes come back
// sorted by frequency.
std::optional<std::vector<GraphicEqNode>> readGraphicEq(std::string_view parameters) {
    std::vector<GraphicEqNode> nodes;
    while (!trim(parameters).empty()) {
        const std::size_t semicolon = parameters.find(';');
        const std::vector<std::string> pair = tokensOf(parameters.substr(0, semicolon));
        if (pair.size() != 2) return std::nullopt;
        auto hz = parseListNumber(pair[0]);
        auto db = parseListNumber(pair[1]);
        if (!hz || !db || !(*hz > 0) || std::abs(*db) > 60) return std::nullopt;
        nodes.push_back({*hz, *db});
        if (semicolon == std::string_view::npos) break;
        parameters.remove_prefix(semicolon + 1);
    }
    if (nodes.empty()) return std::nullopt;
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto& a, const auto& b) { return a.frequencyHz < b.frequencyHz; });
    return nodes;
}

}  // namespace

// A comma marks decimal-comma notation: every dot is removed first and the comma becomes the
// point, so "1.234,5" is 1234.5 and "0,7" is 0.7. A leading "+" is stripped because from_chars
// does not accept it. Leftover characters, an empty text, infinity and NaN give nullopt.
std::optional<double> parseListNumber(std::string_view text) {
    std::string s = withoutNoBreakSpaces(text);
    if (s.find(',') != std::string::npos) {
        std::erase(s, '.');
        std::replace(s.begin(), s.end(), ',', '.');
    }
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    double value = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (s.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A dot followed by exactly three digits, in a text of five or more characters without a comma or
// exponent, is read as a thousands separator: "1.000" is 1000 Hz and "12.500" is 12500 Hz, while
// "1.25" stays 1.25.
std::optional<double> parseListFrequency(std::string_view text) {
    const std::string s = withoutNoBreakSpaces(text);
    auto value = parseListNumber(s);
    const bool thousands =
        s.size() >= 5 && s.find_first_of("eE,") == std::string::npos && s[s.size() - 4] == '.';
    if (value && thousands) *value *= 1000;
    return value;
}

// Converts a bandwidth in octaves to Q at this frequency, warped by w0 / sin(w0). At low
// frequencies that factor is about 1, so 1 octave gives Q ≈ 1 / (2 · sinh(ln 2 / 2)) ≈ 1.414.
double qFromBandwidth(double octaves, double frequencyHz) {
    const double w0 = 2 * std::numbers::pi * frequencyHz / response::SAMPLE_RATE_HZ;
    return 1 / (2 * std::sinh(std::numbers::ln2 / 2 * octaves * w0 / std::sin(w0)));
}

FilterList readFilterList(std::string_view text, std::string_view channel) {
    const std::vector<std::string_view> lines = linesOf(text);
    FilterList list;
    list.format = detectFormat(lines);
    // With no channel asked for, the first channel named by a Channel line becomes the chosen one.
    std::string chosen(channel);
    // Before any Channel line, or after "Channel: all", every line applies.
    std::vector<std::string> section;  // the channels of the current section; empty: all
    std::set<int> filterNumbers;
    bool trailer = false;
    auto unused = [&](int line, std::string reason) { list.unused.push_back({line, reason}); };

    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        const std::string_view line = trim(lines[index]);
        if (line.empty()) continue;
        // Once the trailer starts, every later non-empty line is recorded as unused, whatever it
        // holds.
        if (trailer) {
            unused(number, "after the repeated filter numbers that end the export");
            continue;
        }
        if (line.front() == '#') {
            unused(number, "a comment");
            continue;
        }
        const std::size_t colon = line.find(':');
        const std::string_view command =
            colon == std::string_view::npos ? line : line.substr(0, colon);
        const std::string_view parameters =
            colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        // A Channel line replaces the section, so each section lists the channels its following
        // lines are for.
        if (command == "Channel" && colon != std::string_view::npos) {
            section = tokensOf(parameters);
            if (section.size() == 1 && section[0] == "all") section.clear();
            if (chosen.empty() && !section.empty()) chosen = section.front();
            continue;
        }
        const bool applies =
            section.empty() || std::find(section.begin(), section.end(), chosen) != section.end();
        const bool isFilter = command.starts_with("Filter") && colon != std::string_view::npos;
        // Only in Filter Settings exports, and before the channel test: a filter number seen
        // before starts the trailer. A line whose number cannot be read skips this test.
        if (isFilter && list.format == FilterListFormat::FilterSettings) {
            // Newer exports repeat the filter numbers in a trailer of unused slots.
            int filterNumber = 0;
            const std::string_view digits = trim(command.substr(6));
            auto [ptr, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), filterNumber);
            if (ec == std::errc() && ptr == digits.data() + digits.size() &&
                !filterNumbers.insert(filterNumber).second) {
                trailer = true;
                unused(number, "repeats filter number " + std::to_string(filterNumber) +
                                   ": the export's trailer starts here");
                continue;
            }
        }
        // Only Filter, Preamp and GraphicEQ lines are filtered by channel; other commands reach
        // the reasons below.
        if (!applies && (isFilter || command == "Preamp" || command == "GraphicEQ")) {
            unused(number, "for channel " + joined(section, 0, section.size()) + ", not " + chosen);
            continue;
        }
        if (isFilter) {
            FilterReading reading = readFilter(parameters, list.format);
            if (reading.filter) {
                reading.filter->line = number;
                // The filter keeps its 1-based line number, so fit notes can point back at the
                // line.
                list.filters.push_back(*reading.filter);
            } else {
                unused(number, reading.problem);
            }
        } else if (command == "Preamp") {
            const std::vector<std::string> t = tokensOf(parameters);
            auto db = t.empty() ? std::nullopt : parseListNumber(t[0]);
            // Accepts "Preamp: -3", "Preamp: -3 dB" or "-3 db"; anything else is unused.
            if (!db || t.size() > 2 || (t.size() == 2 && t[1] != "dB" && t[1] != "db")) {
                unused(number, "Preamp without a gain in dB");
            } else {
                // Preamp lines add up: −3 dB and −2 dB give −5 dB.
                list.preampDb += *db;
                list.hasPreamp = true;
            }
        } else if (command == "GraphicEQ") {
            auto nodes = readGraphicEq(parameters);
            if (!nodes) {
                unused(number, "GraphicEQ nodes are not 'FREQ GAIN; ...'");
            } else if (!list.graphicEq.empty()) {
                unused(number, "a second GraphicEQ");
            } else {
                list.graphicEq = *nodes;
            }
        } else if (colon == std::string_view::npos) {
            // In a Filter Settings export, lines that are not commands are taken as header text
            // rather than errors.
            unused(number, list.format == FilterListFormat::FilterSettings ? "a header line"
                                                                           : "not a command");
        } else {
            unused(number, list.format == FilterListFormat::FilterSettings
                               ? "a header line"
                               : "unknown command '" + std::string(command) + "'");
        }
    }
    return list;
}

}  // namespace tq370::tuning

// The filter-list reader on any text and channel choice: it never fails, and it accounts for
// every line: a non-blank line is a channel switch, a filter it took (with that line's
// number), a preamp or graphic EQ it took, or listed as unused exactly once with a reason.
// What it takes is usable as it stands: filters lie inside (0, 24000) Hz and every number is
// finite, with a positive Q wherever the shape needs one.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tuning/filter_list.h"

namespace {

using namespace tq370::tuning;

std::string_view trimmed(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool needsQ(FilterShape shape) {
    switch (shape) {
        case FilterShape::Peaking:
        case FilterShape::LowPass:
        case FilterShape::HighPass:
        case FilterShape::BandPass:
        case FilterShape::Notch:
            return true;
        default:
            return false;
    }
}

bool isFiniteFilter(const ImportedFilter& f) {
    return std::isfinite(f.frequencyHz) && std::isfinite(f.gainDb) && std::isfinite(f.q) &&
           std::isfinite(f.slope) && f.q >= 0 && f.slope >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::string_view, 8> channels = {"",  "L", "R",   "C",
                                                             "1", "2", "LFE", "SL"};
    FuzzedDataProvider input(data, size);
    const std::string_view channel =
        channels[input.ConsumeIntegralInRange<std::size_t>(0, channels.size() - 1)];
    const std::string text = input.ConsumeRemainingBytesAsString();

    const FilterList list = readFilterList(text, channel);
    const std::vector<std::string_view> lines = linesOf(text);
    const int lineCount = static_cast<int>(lines.size());

    std::map<int, int> accounted;  // line → how many times it was taken or listed
    for (const ImportedFilter& f : list.filters) {
        if (f.line < 1 || f.line > lineCount) std::abort();
        if (!isFiniteFilter(f)) std::abort();
        if (!(f.frequencyHz > 0 && f.frequencyHz < 24000)) std::abort();
        if (needsQ(f.shape) && !(f.q > 0)) std::abort();
        if (std::abs(f.gainDb) > 60) std::abort();
        if (!trimmed(lines[static_cast<std::size_t>(f.line - 1)]).starts_with("Filter")) {
            std::abort();
        }
        ++accounted[f.line];
    }
    for (const UnusedLine& u : list.unused) {
        if (u.line < 1 || u.line > lineCount) std::abort();
        if (u.reason.empty()) std::abort();
        ++accounted[u.line];
    }
    for (const GraphicEqNode& node : list.graphicEq) {
        if (!std::isfinite(node.frequencyHz) || !(node.frequencyHz > 0)) std::abort();
        if (!std::isfinite(node.gainDb) || std::abs(node.gainDb) > 60) std::abort();
    }
    if (!std::isfinite(list.preampDb)) std::abort();

    int preampLines = 0;
    int graphicEqLines = 0;
    for (int number = 1; number <= lineCount; ++number) {
        const std::string_view line = trimmed(lines[static_cast<std::size_t>(number - 1)]);
        const auto found = accounted.find(number);
        const int times = found == accounted.end() ? 0 : found->second;
        if (line.empty()) {
            if (times != 0) std::abort();
            continue;
        }
        if (times > 1) std::abort();
        if (times == 1) continue;
        // Neither taken as a filter nor listed: a channel switch, a preamp or graphic EQ.
        const std::string_view command = trimmed(line.substr(0, line.find(':')));
        if (command.size() == line.size()) std::abort();  // no colon: no command
        if (command == "Preamp") {
            ++preampLines;
        } else if (command == "GraphicEQ") {
            ++graphicEqLines;
        } else if (command != "Channel") {
            std::abort();
        }
    }
    if ((preampLines > 0) != list.hasPreamp) std::abort();
    if (graphicEqLines > 1 || (graphicEqLines == 1) == list.graphicEq.empty()) std::abort();
    return 0;
}

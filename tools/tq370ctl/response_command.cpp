/*
 * Computes and prints the dB response of one processor channel over a grid of frequencies, either
 * from crossovers and EQ bands given as options or from one channel of a preset file. splitFields
 * and parseNumber break up the option text; parseCrossover and parsePeaking check it against the
 * processor's ranges, and curveOf assembles a tuning::ChannelCurve from it. printResponse then
 * checks --band against the bands that exist, builds the width-based grid or a log-spaced one,
 * fills the values with bandResponse or curveResponse, and writes them through
 * tuning::responseTable as plain or CSV lines. Option errors throw UsageError; an unreadable
 * preset gives EXIT_FILE_ERROR.
 */
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "device_registers.h"
#include "params/param_encoding.h"
#include "response/math/filter_code.h"
#include "response/math/filter_response.h"
#include "storage/preset_file.h"
#include "tuning/channel_registers.h"
#include "tuning/response_table.h"
#include "tuning/target_response.h"

namespace tq370::ctl {

namespace {

// The lowest crossover frequency the processor takes (its EQ bands start at 19.7 Hz).
constexpr double CROSSOVER_MIN_HZ = 19;

using namespace tq370::response;

// Without --points the grid comes from the plot width, which the help text gives as W + 10 points,
// so the default yields 1010 points.
constexpr int DEFAULT_WIDTH = 1000;
constexpr int MAX_WIDTH = 100000;
constexpr int DEFAULT_DECIMALS = 4;
// Upper bound for --decimals, enforced by CLI::Range at parse time.
constexpr int MAX_DECIMALS = 17;
constexpr int MAX_POINTS = 100000;
// Span of the log-spaced grid used when --points is given.
constexpr double POINTS_FROM_HZ = 20;
constexpr double POINTS_TO_HZ = 20000;

// Filled by CLI11. An empty string or a channel of 0 means the option was absent; --channel itself
// accepts only 1..12.
struct ResponseOptions {
    int width = DEFAULT_WIDTH;
    std::string hp;
    std::string lp;
    std::vector<std::string> peqs;
    std::optional<int> band;
    int decimals = DEFAULT_DECIMALS;
    std::string preset;
    int channel = 0;
    bool csv = false;
    std::optional<int> points;
};

// The comma-separated fields of text; nullopt unless there are exactly count of them.
std::optional<std::vector<std::string_view>> splitFields(std::string_view text, std::size_t count) {
    // Each comma ends a field: "8,80" gives "8" and "80", "8," gives "8" and an empty field, and
    // text without a comma gives one field. Empty fields later fail parseNumber.
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // When comma is npos, comma - start runs past the end, so substr takes the rest of the
        // text.
        fields.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (fields.size() != count) return std::nullopt;
    return fields;
}

template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars accepts no leading whitespace or '+', and the ptr != end test rejects trailing
    // text, so "80Hz" and " 80" are refused.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// "CODE,FREQ" of a crossover whose code must run in the given direction.
void parseCrossover(const std::string& option, const std::string& text, FilterDirection direction,
                    int& code, double& frequencyHz) {
    const auto fields = splitFields(text, 2);
    // A wrong field count leaves both parses nullopt, which leads to the same usage message as a
    // bad number.
    const auto parsedCode = fields ? parseNumber<int>((*fields)[0]) : std::nullopt;
    const auto parsedFrequency = fields ? parseNumber<double>((*fields)[1]) : std::nullopt;
    if (!parsedCode || !parsedFrequency)
        throw UsageError(option + " takes CODE,FREQ, e.g. 8,80; got '" + text + "'");
    const auto info = response::decodeFilterCode(*parsedCode);
    // A code that decodes but runs the other way, such as a low-pass code given to --hp, is
    // refused as well.
    if (!info || info->direction != direction) {
        throw UsageError(option + ": " + std::to_string(*parsedCode) + " is not a " +
                         (direction == FilterDirection::HighPass ? "high" : "low") +
                         "-pass filter code (8..31 or 40..69, " +
                         (direction == FilterDirection::HighPass ? "even" : "odd") + ")");
    }
    // Written as a negated range test, so a NaN parsed from "nan" fails too; "8,15" is refused for
    // lying below 19 Hz.
    if (!(*parsedFrequency >= CROSSOVER_MIN_HZ && *parsedFrequency <= FREQUENCY_MAX_HZ)) {
        throw UsageError(option +
                         ": FREQ must lie between 19 and 20600 Hz, the processor's "
                         "range; got '" +
                         std::string((*fields)[1]) + "'");
    }
    // The outputs are written only after every check has passed.
    code = *parsedCode;
    frequencyHz = *parsedFrequency;
}

// "FREQ,Q,GAIN" of an EQ band into the given slot of the curve.
void parsePeaking(const std::string& text, CurveParams& curve, std::size_t slot) {
    const auto fields = splitFields(text, 3);
    std::optional<double> values[3];
    // With a wrong field count the loop does not run, and all three values stay nullopt.
    for (std::size_t i = 0; fields && i < 3; ++i) values[i] = parseNumber<double>((*fields)[i]);
    if (!values[0] || !values[1] || !values[2])
        throw UsageError("--peq takes FREQ,Q,GAIN, e.g. 1000,7.6,6; got '" + text + "'");
    // The processor's ranges: anything else cannot be set and would only compute nonsense.
    if (!(*values[0] >= CROSSOVER_MIN_HZ && *values[0] <= FREQUENCY_MAX_HZ))
        throw UsageError("--peq " + text + ": FREQ must lie between 19 and 20600 Hz");
    if (!(*values[1] >= Q_MIN && *values[1] <= Q_MAX))
        throw UsageError("--peq " + text + ": Q must lie between 0.4 and 128");
    if (!(*values[2] >= GAIN_MIN_DB && *values[2] <= GAIN_MAX_DB))
        throw UsageError("--peq " + text + ": GAIN must lie between -20 and +20 dB");
    curve.frequencyHz[slot] = *values[0];
    curve.q[slot] = *values[1];
    curve.gainDb[slot] = *values[2];
    // Sets only the frequency, Q, gain and type of this slot; other slots keep what the curve
    // already holds.
    curve.type[slot] = PEAKING_TYPE;
}

// The curve the options describe: a preset's channel, or the bands given one by one.
// nullopt, with the reason on standard error, when the preset cannot be read.
std::optional<tuning::ChannelCurve> curveOf(const ResponseOptions& options) {
    if (!options.preset.empty()) {
        if (!options.hp.empty() || !options.lp.empty() || !options.peqs.empty())
            throw UsageError(
                "--preset takes the channel's filters from the file: no --hp, --lp or --peq");
        // channel 0 means --channel was absent; the 1-based channel becomes the zero-based index
        // channel - 1 below.
        if (options.channel == 0) throw UsageError("--preset needs --channel N, 1..12");
        const auto values = presetRegisters(options.preset);
        if (!values) return std::nullopt;
        return tuning::channelCurve(*values, options.channel - 1);
    }
    if (options.channel != 0) throw UsageError("--channel is for --preset FILE");
    // The crossover code with slope SLOPE_OFF; off + 1 is used as the low-pass code, so an unset
    // --hp or --lp leaves that crossover off.
    const int off = *encodeFilterCode(SLOPE_OFF, FilterFamily::Butter, FilterDirection::HighPass);
    tuning::ChannelCurve c{CurveParams{}, off, off + 1};
    if (!options.hp.empty())
        parseCrossover("--hp", options.hp, FilterDirection::HighPass, c.highPassCode,
                       c.curve.frequencyHz[HP_BAND]);
    if (!options.lp.empty())
        parseCrossover("--lp", options.lp, FilterDirection::LowPass, c.lowPassCode,
                       c.curve.frequencyHz[LP_BAND]);
    // More --peq options than EQ_BAND_COUNT would not fit the curve's EQ slots.
    if (options.peqs.size() > static_cast<std::size_t>(EQ_BAND_COUNT))
        throw UsageError("at most " + std::to_string(EQ_BAND_COUNT) + " --peq bands");
    for (std::size_t i = 0; i < options.peqs.size(); ++i)
        parsePeaking(options.peqs[i], c.curve, FIRST_EQ_BAND + i);
    return c;
}

int printResponse(const ResponseOptions& options) {
    const auto c = curveOf(options);
    if (!c) return EXIT_FILE_ERROR;
    // Without a preset only the given bands exist: if FIRST_EQ_BAND is 2, three --peq options
    // allow bands 0..4, and none leaves lastBand at 1, so only HP and LP remain. A preset channel
    // has all BAND_COUNT bands.
    const int lastBand = options.preset.empty()
                             ? FIRST_EQ_BAND + static_cast<int>(options.peqs.size()) - 1
                             : BAND_COUNT - 1;
    if (options.band && (*options.band < 0 || *options.band > lastBand)) {
        const std::string eqBands =
            !options.preset.empty() ? "2.." + std::to_string(lastBand) + " the EQ bands"
            : options.peqs.empty()  ? "no --peq band was given"
                                    : "2.." + std::to_string(lastBand) + " are the --peq bands";
        throw UsageError("--band " + std::to_string(*options.band) +
                         ": band 0 is the HP, 1 the LP, " + eqBands);
    }

    // --points and --width exclude each other, so the grid is either N log-spaced frequencies from
    // 20 Hz to 20 kHz or the one ResponseGrid builds from the width.
    const ResponseGrid grid = options.points ? ResponseGrid(tuning::logSpacedFrequencies(
                                                   POINTS_FROM_HZ, POINTS_TO_HZ, *options.points))
                                             : ResponseGrid(options.width);
    // One output value per grid frequency, filled in place by the response call.
    std::vector<double> values(grid.size());
    // --band prints that band's own response; otherwise the whole channel is computed.
    if (options.band)
        bandResponse(c->curve, *options.band, c->highPassCode, c->lowPassCode, grid, values);
    else
        curveResponse(c->curve, c->highPassCode, c->lowPassCode, grid, values);
    const std::string table = tuning::responseTable(
        grid.frequenciesHz(), values,
        options.csv ? tuning::ResponseTableStyle::Csv : tuning::ResponseTableStyle::Plain,
        options.decimals);
    std::fputs(table.c_str(), stdout);
    return EXIT_OK;
}

void addResponseCommands(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand(
        "response",
        "Print a channel's filter response in dB, one 'FREQ DB' line per grid point: the bands "
        "given, or a preset channel's crossovers and 31 bands");
    auto options = std::make_shared<ResponseOptions>();
    // CLI::Range(1, MAX_WIDTH) rejects a zero or negative width at parse time.
    cmd->add_option("--width", options->width, "plot width W in pixels; W + 10 points")
        ->default_val(DEFAULT_WIDTH)
        ->check(CLI::Range(1, MAX_WIDTH));
    cmd->add_option("--hp", options->hp, "high-pass crossover CODE,FREQ (default off)");
    cmd->add_option("--lp", options->lp, "low-pass crossover CODE,FREQ (default off)");
    // expected(1) with TakeAll makes each --peq take one value and keeps every occurrence, in
    // order, as a separate band.
    cmd->add_option("--peq", options->peqs, "EQ band FREQ,Q,GAIN; Q is the stored Q; repeatable")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    cmd->add_option("--band", options->band,
                    "print only this band's own response: 0 HP, 1 LP, 2.. the --peq bands");
    cmd->add_option("--decimals", options->decimals, "decimals of the dB values")
        ->default_val(DEFAULT_DECIMALS)
        ->check(CLI::Range(0, MAX_DECIMALS));
    cmd->add_option("--preset", options->preset,
                    "take the channel's filters from this preset file");
    cmd->add_option("--channel", options->channel, "with --preset: the channel, 1..12")
        ->check(CLI::Range(1, 12));
    cmd->add_option("--points", options->points,
                    "N points log-spaced from 20 Hz to 20 kHz instead of the scope's grid")
        ->check(CLI::Range(2, MAX_POINTS))
        ->excludes("--width");
    cmd->add_flag("--csv", options->csv, "write 'frequency_hz,gain_db' lines after that header");
    // The callback runs after all options are parsed, so printResponse sees the complete set.
    cmd->callback([options, &exitCode] { exitCode = printResponse(*options); });
}

const CommandRegistration registration{"response", addResponseCommands};

}  // namespace

}  // namespace tq370::ctl

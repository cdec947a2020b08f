/*
 * Implements the import-eq command. It reads a filter-list text, fits one channel's bands (and,
 * when asked, its crossovers and a preamp volume) to register writes, and applies them to exactly
 * one target. The starting values are the register defaults, overwritten by a preset's values with
 * --into or by the processor's read-back on a link; a dry run keeps the defaults. With --into, the
 * writes go into those values and a new preset is written carrying the source's model code and
 * password flag. On a link, the writes are sent and waited on. The result is printed as text lines
 * or one JSON object, and only after the target succeeded.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "device_registers.h"
#include "params/param_encoding.h"
#include "params/register_defaults.h"
#include "response/math/filter_code.h"
#include "storage/file_io.h"
#include "storage/preset_file.h"
#include "storage/preset_name.h"
#include "tuning/band_fit.h"
#include "tuning/channel_registers.h"
#include "tuning/filter_list.h"
#include "tuning/preset_registers.h"

namespace tq370::ctl {
namespace {

using namespace tq370::tuning;

// Filter lists are a few kilobytes; anything this large is not one.
constexpr std::size_t MAX_LIST_BYTES = 1 << 20;

// Held through a shared_ptr, so the command's callback can still reach it after addImportEqCommand
// returns. channel is 1..12 as typed, and an empty fileChannel means the file's first channel.
struct ImportOptions {
    std::string file;
    int channel = 0;
    std::string fileChannel;
    bool crossovers = false;
    bool preamp = false;
    std::string into;
    std::string output;
    bool dryRun = false;
    bool json = false;
};

std::string hzText(double hz) {
    char text[32];
    std::snprintf(text, sizeof text, hz < 100 ? "%.1f" : "%.0f", hz);
    return text;
}

// For example, band 3 at 1000 Hz, Q 1.414 and -3 dB gives "band 3: 1000 Hz Q 1.41 -3.0 dB"; %+
// always prints the sign.
std::string bandLine(int number, const ProcessorBand& b) {
    char text[96];
    std::snprintf(text, sizeof text, "band %d: %s Hz Q %.2f %+.1f dB%s", number,
                  hzText(b.frequencyHz).c_str(), b.q, b.gainDb(), b.fitted ? " (fitted)" : "");
    return text;
}

std::string crossoverLine(const char* which, const CrossoverSetting& c) {
    const auto info = response::decodeFilterCode(c.code);
    // The slope grows 6 dB/oct per step, so slopeIndex 1 gives 12. A code that does not decode
    // shows 0 dB/oct and Butterworth, while the raw code is still printed.
    const int slopeDb = info ? 6 * (info->slopeIndex + 1) : 0;
    const char* family =
        info && info->family == response::FilterFamily::Bessel ? "Bessel" : "Butterworth";
    return std::string(which) + ": " + hzText(c.frequencyHz) + " Hz " + std::to_string(slopeDb) +
           " dB/oct " + family + " (code " + std::to_string(c.code) + ")";
}

// The list's text; nullopt, with the reason on standard error, when it cannot be read.
std::optional<std::string> readListText(const std::string& path) {
    // Reading stops at MAX_LIST_BYTES, and a larger file is reported as TooLarge rather than read
    // in part.
    const FileContents contents = readWholeFile(path, MAX_LIST_BYTES);
    if (contents.outcome == ReadOutcome::Read) {
        return std::string(contents.bytes.begin(), contents.bytes.end());
    }
    // The reason chosen is the size limit first, then the system's error message, and only then a
    // generic text.
    const std::string why = contents.outcome == ReadOutcome::TooLarge
                                ? "larger than 1 MiB, not a filter list"
                            : contents.error ? contents.error.message()
                                             : "cannot be read";
    std::fprintf(stderr, "tq370ctl: %s: %s\n", path.c_str(), why.c_str());
    return std::nullopt;
}

// Where the bands go: exactly one of a preset, the processor, or nowhere (a dry run).
void checkTarget(const ImportOptions& o, const DeviceOptions& link) {
    // Counts how many targets were named. For example, --dry-run --usb counts 2 and no target at
    // all counts 0; both are usage errors.
    const int targets = (o.into.empty() ? 0 : 1) + (o.dryRun ? 1 : 0) + (linkChosen(link) ? 1 : 0);
    if (targets != 1) {
        throw UsageError(
            "import-eq needs one target: --into PRESET -o OUT, --dry-run, or a link option "
            "(--serial, --usb, --wifi)");
    }
    // -o and --into only make sense together, so each one without the other is refused.
    if (!o.into.empty() && o.output.empty())
        throw UsageError("--into needs -o OUT, the file to write");
    if (o.into.empty() && !o.output.empty()) throw UsageError("-o is for --into PRESET");
}

// volume is set only when --preamp was given and the list has a preamp. written is the path of the
// preset that was written, and is empty otherwise.
void print(const ImportOptions& o, const FilterList& list, const ChannelFit& fit,
           const std::optional<RegisterWrite>& volume, const std::string& written) {
    if (o.json) {
        nlohmann::ordered_json out;
        out["channel"] = o.channel;
        out["bands"] = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < fit.bands.size(); ++i) {
            const ProcessorBand& b = fit.bands[i];
            out["bands"].push_back({{"band", i + 1},
                                    {"frequency_hz", b.frequencyHz},
                                    {"q", b.q},
                                    {"gain_db", b.gainDb()},
                                    {"fitted", b.fitted}});
        }
        auto crossover = [](const std::optional<CrossoverSetting>& c) {
            return c ? nlohmann::ordered_json{{"code", c->code}, {"frequency_hz", c->frequencyHz}}
                     : nlohmann::ordered_json();
        };
        out["high_pass"] = crossover(fit.highPass);
        out["low_pass"] = crossover(fit.lowPass);
        // JSON null when the list declares no preamp.
        out["preamp_db"] = list.hasPreamp ? nlohmann::ordered_json(list.preampDb) : nullptr;
        out["volume_set"] = volume.has_value();
        out["unused"] = nlohmann::ordered_json::array();
        // Lines the parser could not use and notes from the fit are reported together under
        // "unused".
        for (const auto* lines : {&list.unused, &fit.notes}) {
            for (const UnusedLine& u : *lines)
                out["unused"].push_back({{"line", u.line}, {"reason", u.reason}});
        }
        out["worst_deviation_db"] = fit.worstDeviationDb;
        out["worst_at_hz"] = fit.worstAtHz;
        if (!written.empty()) out["written"] = written;
        std::printf("%s\n", out.dump().c_str());
        return;
    }
    for (std::size_t i = 0; i < fit.bands.size(); ++i) {
        std::printf("%s\n", bandLine(static_cast<int>(i) + 1, fit.bands[i]).c_str());
    }
    if (fit.highPass) std::printf("%s\n", crossoverLine("high-pass", *fit.highPass).c_str());
    if (fit.lowPass) std::printf("%s\n", crossoverLine("low-pass", *fit.lowPass).c_str());
    if (list.hasPreamp && volume) {
        std::printf("volume: %+.0f dB from the preamp %+.1f dB\n",
                    static_cast<double>(decodeChannelVolume(volume->value).levelDb), list.preampDb);
    } else if (list.hasPreamp) {
        std::printf("preamp %+.1f dB not applied (--preamp sets the channel volume)\n",
                    list.preampDb);
    }
    for (const auto* lines : {&list.unused, &fit.notes}) {
        for (const UnusedLine& u : *lines)
            std::printf("line %d unused: %s\n", u.line, u.reason.c_str());
    }
    std::printf("worst deviation %.2f dB at %s Hz\n", fit.worstDeviationDb,
                hzText(fit.worstAtHz).c_str());
    if (!written.empty()) std::printf("%s\n", written.c_str());
}

int runImport(const ImportOptions& o, const DeviceOptions& link) {
    // Option conflicts throw UsageError before any file is read or any link is opened.
    checkTarget(o, link);
    const auto text = readListText(o.file);
    if (!text) return EXIT_FILE_ERROR;
    const FilterList list = readFilterList(*text, o.fileChannel);
    // A list with neither filters nor a graphic EQ is a file error, and the message counts its
    // unused lines.
    if (list.filters.empty() && list.graphicEq.empty()) {
        std::fprintf(stderr, "tq370ctl: %s: no filter to import (%zu lines unused)\n",
                     o.file.c_str(), list.unused.size());
        return EXIT_FILE_ERROR;
    }
    const ChannelFit fit = fitChannel(list, o.crossovers);
    // Registers count channels from 0, so --channel 3 becomes slot 2.
    const int slot = o.channel - 1;
    std::vector<RegisterWrite> writes = fitRegisters(fit, slot);

    std::array<std::int32_t, REGISTER_COUNT> values = registerDefaults();
    PresetFile source;
    std::optional<DeviceLink> device;
    if (!o.into.empty()) {
        const PresetResult read = source.readRecord(o.into);
        if (read != PresetResult::Success) {
            std::fprintf(stderr, "tq370ctl: %s: %s\n", o.into.c_str(),
                         std::string(presetResultMeaning(read)).c_str());
            return EXIT_FILE_ERROR;
        }
        // The preset's values are padded to every register, so copying them over the defaults
        // fills the whole array.
        const std::vector<std::int32_t> padded = tuning::presetRegisterValues(source);
        std::copy(padded.begin(), padded.end(), values.begin());
    } else if (!o.dryRun) {
        // A DeviceLink exists only for a link target; readDeviceRegisters connects it and refuses
        // an incomplete read-back.
        device.emplace(link);
        auto read = readDeviceRegisters(*device);
        if (!read) return EXIT_LINK_ERROR;
        std::copy(read->begin(), read->end(), values.begin());
    }
    std::optional<RegisterWrite> volume;
    // The volume write is worked out from the starting values and then sent along with the band
    // writes.
    if (o.preamp && list.hasPreamp) {
        volume = volumeRegister(values, slot, list.preampDb);
        writes.push_back(*volume);
    }

    std::string written;
    if (!o.into.empty()) {
        // Writes change the in-memory values only for a preset target; a link target receives them
        // as register writes instead.
        for (const RegisterWrite& w : writes) values[static_cast<std::size_t>(w.reg)] = w.value;
        PresetFile out;
        // The new preset keeps the source's model code and password flag, so it stays for the same
        // processor.
        out.header().modelCode = source.header().modelCode;
        out.header().passwordFlag = source.header().passwordFlag;
        const PresetResult result = out.writeRecord(o.output, values);
        if (result != PresetResult::Success) {
            std::fprintf(stderr, "tq370ctl: %s: %s\n", withPresetExtension(o.output).c_str(),
                         std::string(presetResultMeaning(result)).c_str());
            return EXIT_FILE_ERROR;
        }
        written = withPresetExtension(o.output);
    } else if (device) {
        std::vector<RegisterValue> pairs;
        for (const RegisterWrite& w : writes) pairs.push_back({w.reg, w.value});
        const int code = writeAndSettle(*device, pairs);
        // A failed or unacknowledged write returns before anything is printed to standard output.
        if (code != EXIT_OK) return code;
    }
    // A dry run also arrives here, with written empty and nothing sent.
    print(o, list, fit, volume, written);
    return EXIT_OK;
}

void addImportEqCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand(
        "import-eq",
        "Bring a filter list (an EQ tool's configuration text, a measurement tool's filter "
        "settings export, an auto-EQ ParametricEQ.txt) into one channel's 31 bands: peaking "
        "filters directly, everything else fitted");
    const DeviceOptions& link = addDeviceCommand(app, *cmd);
    auto o = std::make_shared<ImportOptions>();
    cmd->add_option("FILE", o->file, "the filter list")->required();
    cmd->add_option("--channel", o->channel, "the channel, 1..12")
        ->required()
        ->check(CLI::Range(1, 12));
    cmd->add_option(
        "--file-channel", o->fileChannel,
        "the file's channel to take (L, R, C, LFE, ... or a number; default: the first)");
    cmd->add_flag("--crossovers", o->crossovers,
                  "second-order high- and low-pass filters become the channel's crossovers");
    cmd->add_flag("--preamp", o->preamp, "the file's preamp becomes the channel volume (whole dB)");
    cmd->add_option("--into", o->into, "the preset to start from");
    cmd->add_option("-o,--output", o->output,
                    "with --into: the preset to write; an existing file is not replaced")
        ->check(FILE_NAME_GIVEN);
    cmd->add_flag("--dry-run", o->dryRun, "print what would be set, set nothing");
    cmd->add_flag("--json", o->json, "print one JSON object");
    // link refers to the static options from addDeviceCommand, and the callback runs during parse
    // with those values already filled.
    cmd->callback([o, &link, &exitCode] { exitCode = runImport(*o, link); });
}

const CommandRegistration registration{"import-eq", addImportEqCommand};

}  // namespace
}  // namespace tq370::ctl

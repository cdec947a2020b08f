/*
 * Builds the "preset show" and "preset make" subcommands and passes "preset diff" to
 * addPresetDiff, all under one "preset" command that takes exactly one subcommand. Each builder
 * keeps its option values in shared_ptr objects captured by its callback, because CLI11 runs the
 * callback after parsing, when the builder has already returned. show reads a record with
 * PresetFile::readRecord and prints it as text lines or as one JSON object. make starts from
 * registerDefaults or from a --from preset, applies --model and --password and then "REG VALUE"
 * edits from standard input, and writes a new record. Every failed read or write goes through
 * reportFailure, which yields EXIT_FILE_ERROR.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "command.h"
#include "link/processor_identity.h"
#include "link/register_table.h"
#include "preset_diff.h"
#include "storage/preset_file.h"
#include "storage/preset_name.h"
#include "tuning/preset_registers.h"

namespace tq370::ctl {
namespace {

// The start of a line as an error message quotes it: a line of any length, shortened.
std::string quotedStart(const std::string& line) {
    // A 100-character line is shown as its first 60 characters followed by "..."; a line of 60
    // characters or fewer is shown whole.
    constexpr std::size_t SHOWN = 60;
    return line.size() <= SHOWN ? line : line.substr(0, SHOWN) + "...";
}

// Register arrays from preset files and from the link are indexed the same way, so the two counts
// must agree at compile time.
static_assert(PRESET_REGISTER_COUNT == static_cast<std::size_t>(REGISTER_COUNT));

// The one processor model the link accepts; new presets are made for it by default.
constexpr std::int32_t DEFAULT_MODEL = ACCEPTED_MODEL;

// Prints the meaning of a failed PresetResult on standard error, prefixed by the path when one is
// given, and always returns EXIT_FILE_ERROR for the caller to store as the exit code.
int reportFailure(PresetResult result, const std::string& path) {
    std::string meaning(presetResultMeaning(result));
    if (path.empty()) {
        std::fprintf(stderr, "tq370ctl: %s\n", meaning.c_str());
    } else {
        std::fprintf(stderr, "tq370ctl: %s: %s\n", path.c_str(), meaning.c_str());
    }
    return EXIT_FILE_ERROR;
}

// Prints the header fields first, then one "INDEX VALUE" line for each stored register, with the
// index counting from 0.
void printText(const PresetFile& file) {
    const PresetHeader& h = file.header();
    std::printf("model %d\nregisters %d\nheader %d\npassword %d\nsaved %s\n", h.modelCode,
                h.registerCount, h.headerSize, h.passwordFlag, file.fileTime().toString().c_str());
    for (std::size_t reg = 0; reg < file.values().size(); ++reg) {
        std::printf("%zu %d\n", reg, file.values()[reg]);
    }
}

void printJson(const PresetFile& file) {
    const PresetHeader& h = file.header();
    // ordered_json keeps keys in insertion order, so the object reads model, registers, header,
    // password, saved.
    nlohmann::ordered_json out;
    out["model"] = h.modelCode;
    out["registers"] = file.values();
    out["header"] = h.headerSize;
    out["password"] = h.passwordFlag;
    out["saved"] = file.fileTime().toString();
    std::printf("%s\n", out.dump().c_str());
}

// Reads the next whitespace-separated token as a base-10 long. Returns nullopt when no token is
// left, when stol throws (not a number, or outside the range of long), or when characters follow
// the number, so "12x" is refused.
std::optional<long> parseNumber(std::istringstream& in) {
    std::string token;
    if (!(in >> token)) return std::nullopt;
    std::size_t used = 0;
    try {
        long value = std::stol(token, &used, 10);
        if (used == token.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Applies "REG VALUE" lines; blank lines and lines starting with '#' are skipped.
void applyEdits(std::istream& input, std::array<std::int32_t, REGISTER_COUNT>& values) {
    std::string line;
    // number counts every line read, skipped ones included, so an error names the line as it
    // stands in the input.
    for (int number = 1; std::getline(input, line); ++number) {
        std::istringstream fields(line);
        std::string first;
        // A separate stream finds the first token, which leaves fields at the start of the line
        // for parseNumber. A line of only spaces yields no token and is skipped, so first is never
        // empty when front() reads it.
        if (!(std::istringstream(line) >> first) || first.front() == '#') continue;
        auto reg = parseNumber(fields);
        auto value = parseNumber(fields);
        std::string rest;
        // Requires exactly two numbers and nothing after them: "5 300" sets register 5 to 300,
        // while "5 300 7", "5 70000" or "-1 0" throws UsageError.
        bool valid = reg && value && !(fields >> rest) && *reg >= 0 && *reg <= LAST_REGISTER &&
                     *value >= 0 && *value <= 0xFFFF;
        if (!valid) {
            throw UsageError("standard input line " + std::to_string(number) +
                             ": expected \"REG VALUE\" with REG 0.." +
                             std::to_string(LAST_REGISTER) + " and VALUE 0..65535, got \"" +
                             quotedStart(line) + "\"");
        }
        // Later lines win: two lines for the same register leave the last value.
        values[static_cast<std::size_t>(*reg)] = static_cast<std::int32_t>(*value);
    }
}

void addShow(CLI::App& preset, int& exitCode) {
    auto* cmd =
        preset.add_subcommand("show", "Decode a preset file and print its header and registers");
    // The option targets live in shared_ptr objects captured by value, since CLI11 fills them
    // while parsing and calls the callback after addShow has returned.
    auto path = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    cmd->add_option("FILE", *path, "preset file (.mxb is appended unless the name contains it)")
        ->required();
    cmd->add_flag("--json", *json, "print one JSON object instead of text lines");
    // exitCode is captured by reference, so the caller's int must outlive parsing.
    cmd->callback([path, json, &exitCode] {
        PresetFile file;
        PresetResult result = file.readRecord(*path);
        if (result != PresetResult::Success) {
            exitCode = reportFailure(result, *path);
            return;
        }
        *json ? printJson(file) : printText(file);
        exitCode = EXIT_OK;
    });
}

void addMake(CLI::App& preset, int& exitCode) {
    auto* cmd = preset.add_subcommand(
        "make",
        "Write a new preset from the register defaults or another preset, changed by "
        "\"REG VALUE\" lines on standard input");
    auto output = std::make_shared<std::string>();
    auto model = std::make_shared<std::optional<std::int32_t>>();
    auto from = std::make_shared<std::string>();
    auto password = std::make_shared<bool>(false);
    cmd->add_option("-o,--output", *output, "the file to write; an existing file is not replaced")
        ->required()
        ->check(FILE_NAME_GIVEN);
    cmd->add_option("--model", *model,
                    "model code to store, 0..65535 (default: that of --from, else " +
                        std::to_string(DEFAULT_MODEL) + ")")
        ->check(CLI::Range(0, 0xFFFF));
    cmd->add_option("--from", *from, "start from this preset's registers instead of the defaults");
    cmd->add_flag("--password", *password,
                  "mark the preset password-protected (default: as --from, else not); an "
                  "upload refuses such a file");
    cmd->callback([output, model, from, password, &exitCode] {
        // Precedence runs from register defaults to the --from preset, then --model and
        // --password, then the edits on standard input; each later step overrides the earlier
        // ones.
        std::array<std::int32_t, REGISTER_COUNT> values = registerDefaults();
        PresetFile file;
        file.header().modelCode = DEFAULT_MODEL;
        if (!from->empty()) {
            PresetFile source;
            PresetResult result = source.readRecord(*from);
            if (result != PresetResult::Success) {
                exitCode = reportFailure(result, *from);
                return;
            }
            // The source's register values, as tuning::presetRegisterValues returns them, are
            // copied over the defaults starting at register 0.
            const std::vector<std::int32_t> padded = tuning::presetRegisterValues(source);
            std::copy(padded.begin(), padded.end(), values.begin());
            file.header().modelCode = source.header().modelCode;
            file.header().passwordFlag = source.header().passwordFlag;
        }
        if (*model) file.header().modelCode = **model;
        // --password can only set the flag; a flag taken from --from stays set without it.
        if (*password) file.header().passwordFlag = 1;
        // Standard input is read to its end, even when it is empty; a bad line throws UsageError
        // before anything is written.
        applyEdits(std::cin, values);

        PresetResult result = file.writeRecord(*output, values);
        if (result != PresetResult::Success) {
            exitCode = reportFailure(result, *output);
            return;
        }
        // Prints the name written, with the .mxb extension as withPresetExtension adds it, on
        // standard output.
        std::printf("%s\n", withPresetExtension(*output).c_str());
        exitCode = EXIT_OK;
    });
}

void addPresetCommands(CLI::App& app, int& exitCode) {
    auto* preset = app.add_subcommand("preset", "Show, make or compare preset files (.mxb)");
    // A bare "preset" is a usage error, and only one of show, make or diff runs per invocation.
    preset->require_subcommand(1);
    addShow(*preset, exitCode);
    addMake(*preset, exitCode);
    // addPresetDiff also receives the top-level app, which it passes to addDeviceCommand for the
    // link options.
    addPresetDiff(app, *preset, exitCode);
}

// A namespace-scope object, constructed before main, that hands the name "preset" and its builder
// to CommandRegistration.
const CommandRegistration registration{"preset", addPresetCommands};

}  // namespace

}  // namespace tq370::ctl

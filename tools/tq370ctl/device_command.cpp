/*
 * Registers the `device` group of subcommands that talk to the processor: info, read, upload, get,
 * set, modes, recall and save-mode. Each one builds a DeviceLink from the options that
 * addDeviceCommand returns, parses and checks its own arguments before connecting where it can,
 * then either reads registers or runs a LinkEngine job through DeviceLink::runJob. finishJob and
 * connected turn the results into the shared exitCode. `read` with a path first saves into a
 * private scratch folder, then moves the file into place with placePreset, so that a failure never
 * leaves a partial file at the user's path.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "command.h"
#include "device_link.h"
#include "device_registers.h"
#include "job_reason.h"
#include "register_arguments.h"
#include "scratch_folder.h"
#include "storage/file_io.h"
#include "storage/preset_file.h"
#include "storage/preset_layout.h"
#include "storage/preset_name.h"

namespace tq370::ctl {
namespace {

namespace fs = std::filesystem;
// A relaxed load is enough here because only the single model value is read, with no other data
// that must be seen in order with it.
constexpr auto RELAXED = std::memory_order_relaxed;

// Ends a job command: its exit code, and the reason on standard error when it failed.
int finishJob(const std::optional<JobOutcome>& outcome) {
    // No outcome at all means the job never produced one, which counts as a link failure.
    if (!outcome) return EXIT_LINK_ERROR;
    if (!outcome->succeeded()) {
        std::fprintf(stderr, "tq370ctl: %s\n", jobFailureReason(*outcome).c_str());
    }
    return jobExitCode(*outcome);
}

// Connects; on failure sets exitCode and returns false.
bool connected(DeviceLink& device, int& exitCode) {
    // Connecting happens inside each callback, after argument checks, so a usage error never opens
    // the link.
    if (device.connect()) return true;
    exitCode = EXIT_LINK_ERROR;
    return false;
}

void addInfo(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("info", "Show the processor's model, current mode and link");
    const DeviceOptions& options = addDeviceCommand(app, *cmd);
    auto json = std::make_shared<bool>(false);
    cmd->add_flag("--json", *json, "print one JSON object");
    cmd->callback([&options, json, &exitCode] {
        DeviceLink device(options);
        if (!connected(device, exitCode)) return;
        // The mode shown is the processor's, never the table's default.
        if (!registerArrived(device, REG_MODE_CURRENT)) {
            exitCode = EXIT_LINK_ERROR;
            return;
        }
        const int model = device.link().deviceModelId.load(RELAXED);
        // Only the low byte holds the mode, so a register value of 0x0103 shows mode 3.
        const int mode = device.link().registers.getRegister(REG_MODE_CURRENT) & 0xFF;
        const std::string port = device.portPath();
        // usb is tested before wifi, and serial is assumed when neither is set.
        const char* kind = device.options().usb ? "usb" : device.options().wifi ? "wifi" : "serial";
        if (*json) {
            nlohmann::ordered_json out{
                {"model", model}, {"mode", mode}, {"link", kind}, {"port", port}};
            std::printf("%s\n", out.dump().c_str());
        } else {
            std::printf("model %d\nmode %d\nlink %s\nport %s\n", model, mode, kind, port.c_str());
        }
        exitCode = EXIT_OK;
    });
}

// Puts the preset the job saved at source where the user asked, in one step: a new file,
// or with replace a file that takes the place of the old one only once it is complete.
bool placePreset(const std::string& source, const fs::path& target, bool replace) {
    // The read is capped at PRESET_MAX_FILE_BYTES, the same limit a preset may have.
    FileContents saved = readWholeFile(source, PRESET_MAX_FILE_BYTES);
    // Starts from the read's error, so a failed read reports its own reason.
    std::error_code error = saved.error;
    bool placed = false;
    if (saved.outcome == ReadOutcome::Read) {
        if (replace) {
            // replaceFile swaps in the new file only once it is complete, so the old preset
            // survives a failed write.
            placed = replaceFile(target.string(), saved.bytes, &error);
        } else {
            NewFileOutcome made = writeNewFile(target.string(), saved.bytes, &error);
            placed = made == NewFileOutcome::Written;
            // An existing target is turned into file_exists so that the message below says why the
            // write was refused.
            if (made == NewFileOutcome::Exists)
                error = std::make_error_code(std::errc::file_exists);
        }
    }
    if (!placed) {
        // When no error code was set, the saved preset itself could not be read, and a generic
        // reason stands in.
        std::fprintf(stderr, "tq370ctl: cannot write %s: %s\n", target.c_str(),
                     error ? error.message().c_str() : "the saved preset could not be read");
    }
    return placed;
}

void addRead(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("read", "Read the processor's settings into a preset file");
    const DeviceOptions& options = addDeviceCommand(app, *cmd);
    auto output = std::make_shared<std::string>();
    auto force = std::make_shared<bool>(false);
    cmd->add_option("-o,--output", *output,
                    "the preset to write (.mxb appended unless contained); a bare name goes to "
                    "the data folder, a path is taken as given")
        ->required()
        ->check(FILE_NAME_GIVEN);
    cmd->add_flag("--force", *force, "replace a preset of that name (default: refuse)");
    cmd->callback([&options, output, force, &exitCode] {
        // A name with no slash is bare: "living" goes to the data folder, while "./living" is
        // taken as a path.
        const bool bare = output->find('/') == std::string::npos;
        const fs::path target = withPresetExtension(*output);
        // A path's folder must already exist, and an empty parent is checked as the current
        // directory.
        if (!bare && !fs::is_directory(target.parent_path().empty() ? "." : target.parent_path())) {
            std::fprintf(stderr, "tq370ctl: %s: the folder does not exist\n", output->c_str());
            exitCode = EXIT_FILE_ERROR;
            return;
        }
        std::error_code ignored;
        // symlink_status counts a dangling link, or a status that cannot be read, as existing,
        // because only not_found lets the write go on.
        if (!bare && !*force &&
            fs::symlink_status(target, ignored).type() != fs::file_type::not_found) {
            std::fprintf(stderr, "tq370ctl: %s: the file exists already (--force replaces it)\n",
                         target.c_str());
            exitCode = EXIT_FILE_ERROR;
            return;
        }
        // The job saves under the data folder; a path is saved in a private one first.
        std::optional<ScratchFolder> scratch;
        std::optional<DeviceLink> device;
        if (bare) {
            device.emplace(options);
        } else {
            scratch.emplace();
            if (scratch->path().empty()) {
                std::fprintf(stderr, "tq370ctl: no temporary folder\n");
                exitCode = EXIT_FILE_ERROR;
                return;
            }
            // Both data folders point into the scratch folder, so the job's save cannot land in
            // the real data folder.
            device.emplace(options, DataFolders(scratch->path(), scratch->path() + "fallback/"));
        }
        // Inside the private scratch folder a fixed name is enough, since nothing else lives
        // there.
        const std::string name = bare ? *output : "read";
        if (!connected(*device, exitCode)) return;
        // A path's target was already checked for existence, and the scratch copy may be
        // overwritten freely, so only a bare name without --force refuses to replace.
        const bool replace = *force || !bare;  // a path was checked above, before connecting
        auto outcome = device->runJob(
            [&](LinkEngine& engine) { return engine.requestSaveToFile(name, replace); });
        // The link is stopped before the file is moved, so moving the file does not overlap with
        // link activity.
        device->stop();
        // A path is saved through the scratch folder: a failure names the user's path.
        const std::string saved = outcome ? outcome->path : std::string();
        if (outcome && !bare) outcome->path = target.string();
        exitCode = finishJob(outcome);
        // The move happens only after the job succeeded, and a failed move turns a good job into a
        // file error.
        if (exitCode == EXIT_OK && !bare && !placePreset(saved, target, *force)) {
            exitCode = EXIT_FILE_ERROR;
        }
        // On success the final location is printed: the job's path for a bare name, or the user's
        // target otherwise.
        if (exitCode == EXIT_OK) std::printf("%s\n", bare ? outcome->path.c_str() : target.c_str());
    });
}

void addUpload(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("upload", "Write a preset file's settings into the processor");
    const DeviceOptions& options = addDeviceCommand(app, *cmd);
    auto path = std::make_shared<std::string>();
    cmd->add_option("FILE", *path, "the preset (bare names are also looked for in the data folder)")
        ->required();
    cmd->callback([&options, path, &exitCode] {
        DeviceLink device(options);
        PresetFile preset;
        // The preset is loaded and checked before connecting, so a bad file is reported without
        // touching the processor; bare names are looked up in the data folder.
        PresetResult result = preset.loadData(DataFolders::forRunningProgram(), *path);
        if (result != PresetResult::Success) {
            std::fprintf(stderr, "tq370ctl: %s: %s\n", path->c_str(),
                         std::string(presetResultMeaning(result)).c_str());
            exitCode = EXIT_FILE_ERROR;
            return;
        }
        if (!connected(device, exitCode)) return;
        exitCode = finishJob(
            device.runJob([&](LinkEngine& engine) { return engine.requestUpload(*path); }));
    });
}

void addGet(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("get", "Print registers as read back from the processor");
    const DeviceOptions& options = addDeviceCommand(app, *cmd);
    auto regs = std::make_shared<std::vector<std::string>>();
    auto json = std::make_shared<bool>(false);
    cmd->add_option("REG", *regs, "register numbers 0..1900")->required();
    cmd->add_flag("--json", *json, "print one JSON object, register numbers as keys");
    cmd->callback([&options, regs, json, &exitCode] {
        std::vector<int> numbers;
        // Every register number is parsed before the link is opened, so one bad number stops the
        // command with no device traffic.
        for (const std::string& r : *regs) numbers.push_back(parseRegister(r));
        DeviceLink device(options);
        // The whole register table is read once, and each requested number is then looked up in
        // it.
        const auto values = readDeviceRegisters(device);
        if (!values) {
            exitCode = EXIT_LINK_ERROR;
            return;
        }
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        // A repeated number prints twice as text, but in JSON the second write only sets the same
        // key again.
        for (int reg : numbers) {
            const int value = (*values)[static_cast<std::size_t>(reg)];
            if (*json) {
                out[std::to_string(reg)] = value;
            } else {
                std::printf("%d %d\n", reg, value);
            }
        }
        if (*json) std::printf("%s\n", out.dump().c_str());
        exitCode = EXIT_OK;
    });
}

void addSet(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand(
        "set",
        "Write registers and wait until the processor has acknowledged each. A register the "
        "link gives up on (11 unanswered sends, or a write a reconnect dropped) is named and "
        "the exit code is 1, also when a read-back after a reconnect shows it stored");
    const DeviceOptions& options = addDeviceCommand(app, *cmd);
    auto pairs = std::make_shared<std::vector<std::string>>();
    cmd->add_option("REG=VALUE", *pairs, "register and value, e.g. 300=1234 or 32=0x6401")
        ->required();
    cmd->callback([&options, pairs, &exitCode] {
        std::vector<RegisterValue> writes;
        // All pairs are parsed before connecting, so a malformed pair sends nothing.
        for (const std::string& p : *pairs) writes.push_back(parsePair(p));
        DeviceLink device(options);
        if (!connected(device, exitCode)) return;
        // writeAndSettle waits for the acknowledgements and returns the exit code itself.
        exitCode = writeAndSettle(device, writes);
    });
}

void addModes(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("modes", "List the processor's 16 modes by number and name");
    const DeviceOptions& options = addDeviceCommand(app, *cmd);
    auto json = std::make_shared<bool>(false);
    cmd->add_flag("--json", *json, "print one JSON array of {mode, name}");
    cmd->callback([&options, json, &exitCode] {
        DeviceLink device(options);
        // Name collection is requested before connecting; modeName then returns each name or
        // nothing.
        device.collectModeNames();
        if (!connected(device, exitCode)) return;
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        // Starts as success, and any missing name switches it to a link error while the loop still
        // prints the rest: if mode 7 is missing, 15 names print and the exit code is
        // EXIT_LINK_ERROR.
        exitCode = EXIT_OK;
        for (int mode = 1; mode <= MODE_COUNT; ++mode) {
            auto name = device.modeName(mode);
            if (!name) {
                std::fprintf(stderr, "tq370ctl: the name of mode %d did not arrive\n", mode);
                exitCode = EXIT_LINK_ERROR;
                continue;
            }
            if (*json) {
                out.push_back({{"mode", mode}, {"name", *name}});
            } else {
                std::printf("%d %s\n", mode, name->c_str());
            }
        }
        // The JSON array is printed even when some names are missing; it just lacks those entries.
        if (*json) std::printf("%s\n", out.dump().c_str());
    });
}

void addRecall(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("recall", "Make mode N the processor's current settings");
    const DeviceOptions& options = addDeviceCommand(app, *cmd);
    auto mode = std::make_shared<int>(0);
    // CLI::Range rejects numbers outside 1..MODE_COUNT before the callback runs.
    cmd->add_option("N", *mode, "mode 1..16")->required()->check(CLI::Range(1, MODE_COUNT));
    cmd->callback([&options, mode, &exitCode] {
        DeviceLink device(options);
        if (!connected(device, exitCode)) return;
        exitCode = finishJob(
            device.runJob([&](LinkEngine& engine) { return engine.requestRecall(*mode); }));
    });
}

void addSaveMode(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("save-mode", "Store the current settings as mode N named NAME");
    const DeviceOptions& options = addDeviceCommand(app, *cmd);
    auto mode = std::make_shared<int>(0);
    auto name = std::make_shared<std::string>();
    cmd->add_option("N", *mode, "mode 1..16")->required()->check(CLI::Range(1, MODE_COUNT));
    cmd->add_option("NAME", *name, "up to 20 printable ASCII characters")->required();
    cmd->callback([&options, mode, name, &exitCode] {
        for (char c : *name) {
            // Only 0x20 through 0x7E pass, so control characters and bytes of multibyte UTF-8 are
            // rejected whether char is signed or not.
            if (c < 0x20 || c > 0x7E) throw UsageError("NAME must be printable ASCII");
        }
        // The name is checked for length and characters here, before connecting.
        if (name->size() > MODE_NAME_SENT) throw UsageError("NAME has more than 20 characters");
        DeviceLink device(options);
        if (!connected(device, exitCode)) return;
        // Each ASCII byte widens to the same UTF-16 code unit, which holds because the loop above
        // allowed only ASCII.
        const std::u16string wide(name->begin(), name->end());
        exitCode = finishJob(
            device.runJob([&](LinkEngine& engine) { return engine.requestSaveMode(*mode, wide); }));
    });
}

// The subcommands are added in this order within the group.
void addDeviceCommands(CLI::App& app, int& exitCode) {
    addInfo(app, exitCode);
    addRead(app, exitCode);
    addUpload(app, exitCode);
    addGet(app, exitCode);
    addSet(app, exitCode);
    addModes(app, exitCode);
    addRecall(app, exitCode);
    addSaveMode(app, exitCode);
}

// This namespace-scope object registers the group during static initialization, before main adds
// the registered commands.
const CommandRegistration registration{"device", addDeviceCommands};

}  // namespace
}  // namespace tq370::ctl

/*
 * Implements the `check` subcommand, which loads register values either from a preset file or from
 * a connected processor and runs tuning::checkSpeakers over them. It prints the warnings as text
 * with a count, or as a JSON array. The exit code tells whether any warning was found. The command
 * registers itself through a namespace-scope CommandRegistration, and its parsed options reach
 * runCheck through a shared CheckOptions captured by the CLI callback.
 */
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "device_registers.h"
#include "tuning/speaker_check.h"

namespace tq370::ctl {
namespace {

using tuning::CheckWarning;

struct CheckOptions {
    std::string preset;
    bool json = false;
};

// An empty preset means the values come from the device; nullopt comes back when that read or the
// preset load fails.
std::optional<std::vector<std::int32_t>> registersToCheck(const CheckOptions& o,
                                                          const DeviceOptions& link) {
    if (o.preset.empty()) {
        DeviceLink device(link);
        return readDeviceRegisters(device);
    }
    return presetRegisters(o.preset);
}

int runCheck(const CheckOptions& o, const DeviceOptions& link) {
    // Exactly one source is required: no preset and no link gives true == true, and a preset plus
    // a link gives false == false, so both throw.
    if (o.preset.empty() == !linkChosen(link)) {
        throw UsageError("check takes a preset file or a link option (--serial, --usb, --wifi)");
    }
    const auto values = registersToCheck(o, link);
    // An empty preset means the device read failed, so the result is a link error; otherwise the
    // preset file could not be loaded.
    if (!values) return o.preset.empty() ? EXIT_LINK_ERROR : EXIT_FILE_ERROR;
    // Warnings are always worded in English here, whatever the user's setting.
    const std::vector<CheckWarning> warnings = tuning::checkSpeakers(*values, Language::English);
    if (o.json) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const CheckWarning& w : warnings) {
            // Slots count from zero but channels are shown from one, so slot 0 prints as
            // "channel": 1.
            out.push_back({{"channel", w.slot + 1}, {"warning", w.text}});
        }
        std::printf("%s\n", out.dump().c_str());
    } else {
        for (const CheckWarning& w : warnings) std::printf("%s\n", w.text.c_str());
        // The plural "s" is dropped only for exactly one, so the output reads "1 warning" but "0
        // warnings".
        std::printf("%zu warning%s\n", warnings.size(), warnings.size() == 1 ? "" : "s");
    }
    // With any warning the code is EXIT_LINK_ERROR, and with none it is EXIT_OK.
    return warnings.empty() ? EXIT_OK : EXIT_LINK_ERROR;
}

void addCheckCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand(
        "check",
        "Warn of what can harm speakers or headroom: a tweeter without a safe high-pass, a "
        "subwoofer without a low-pass, more than +6 dB of boost, two channels on one speaker "
        "position; exit 0 with no warning, 1 with warnings");
    const DeviceOptions& link = addDeviceCommand(app, *cmd);
    // Shared ownership keeps the options alive after this function returns, because the callback
    // that fills them runs later.
    auto o = std::make_shared<CheckOptions>();
    cmd->add_option("PRESET", o->preset, "the preset file; without it, the processor's registers");
    cmd->add_flag("--json", o->json, "print one JSON array of the warnings");
    cmd->callback([o, &link, &exitCode] { exitCode = runCheck(*o, link); });
}

const CommandRegistration registration{"check", addCheckCommand};

}  // namespace
}  // namespace tq370::ctl

/*
 * Compares the registers of preset A with those of preset B or, with --device, with registers read
 * back from the processor, and reports each register that differs except the mode command
 * register. runDiff first checks the option combination and loads both register sets; a failed
 * preset read gives EXIT_FILE_ERROR and a failed device read gives EXIT_LINK_ERROR. It then walks
 * all REGISTER_COUNT registers once, printing a text line or adding a JSON entry for each
 * difference, with the English meaning of both values. The result is EXIT_OK when nothing counted
 * differs and EXIT_LINK_ERROR otherwise.
 */
#include "preset_diff.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "device_registers.h"
#include "params/register_description.h"
#include "params/register_meaning.h"

namespace tq370::ctl {
namespace {

// Filled by CLI11 from the diff options; b stays empty unless a second preset is named.
struct DiffOptions {
    std::string a;
    std::string b;
    bool device = false;
    bool json = false;
};

// Gives the English description of a register value, used for both sides of each difference.
std::string meaning(int reg, int value) {
    return describeValue(reg, value, Language::English);
}

int runDiff(const DiffOptions& o, const DeviceOptions& link) {
    // True when both or neither of B and --device are given, so "A B --device" and a lone "A" are
    // refused, while "A B" and "A --device" pass.
    if (o.device == !o.b.empty()) {
        throw UsageError(
            "preset diff compares A with a second preset B or, with --device, with the processor");
    }
    // Link options without --device would have no effect, so they are refused.
    if (!o.device && linkChosen(link)) throw UsageError("a link option is for --device");
    const auto a = presetRegisters(o.a);
    if (!a) return EXIT_FILE_ERROR;
    std::optional<std::vector<std::int32_t>> b;
    if (o.device) {
        DeviceLink device(link);
        b = readDeviceRegisters(device);
        if (!b) return EXIT_LINK_ERROR;
    } else {
        b = presetRegisters(o.b);
        if (!b) return EXIT_FILE_ERROR;
    }

    // An explicit empty array, so the JSON output holds "differences": [] rather than null when
    // nothing differs.
    nlohmann::ordered_json differences = nlohmann::ordered_json::array();
    int count = 0;
    for (int reg = 0; reg < REGISTER_COUNT; ++reg) {
        const int va = (*a)[static_cast<std::size_t>(reg)];
        const int vb = (*b)[static_cast<std::size_t>(reg)];
        // The mode command register is a mailbox: it holds whichever command or name reply
        // passed last, which says nothing about the settings.
        if (va == vb || registerMeaning(reg).kind == RegisterKind::ModeCommand) continue;
        ++count;
        if (o.json) {
            differences.push_back({{"register", reg},
                                   {"a", va},
                                   {"b", vb},
                                   {"a_meaning", meaning(reg, va)},
                                   {"b_meaning", meaning(reg, vb)}});
        } else {
            std::printf("%d %d %d %s -> %s\n", reg, va, vb, meaning(reg, va).c_str(),
                        meaning(reg, vb).c_str());
        }
    }
    if (o.json) {
        nlohmann::ordered_json out;
        out["differences"] = differences;
        out["count"] = count;
        std::printf("%s\n", out.dump().c_str());
    } else {
        // Picks the singular or plural form: "1 register differs", "3 registers differ", "0
        // registers differ".
        std::printf("%d register%s differ%s\n", count, count == 1 ? "" : "s",
                    count == 1 ? "s" : "");
    }
    // Only differences outside the mode command register count, so two presets that differ only
    // there give EXIT_OK.
    return count == 0 ? EXIT_OK : EXIT_LINK_ERROR;
}

}  // namespace

void addPresetDiff(CLI::App& app, CLI::App& preset, int& exitCode) {
    auto* cmd = preset.add_subcommand(
        "diff",
        "Name every register in which two presets (or a preset and the processor) differ, "
        "the mode command mailbox left out; exit 0 when equal, 1 when they differ, 3 when a file "
        "cannot be read");
    // The link options are attached to this subcommand, and the callback reads them by reference
    // after parsing has filled them.
    const DeviceOptions& link = addDeviceCommand(app, *cmd);
    // Shared and captured by the callback, because CLI11 writes these fields during parsing, after
    // addPresetDiff has returned.
    auto o = std::make_shared<DiffOptions>();
    cmd->add_option("A", o->a, "the first preset")->required();
    cmd->add_option("B", o->b, "the second preset (not with --device)");
    cmd->add_flag("--device", o->device,
                  "compare with the processor's registers after a read-back (with a link option)");
    cmd->add_flag("--json", o->json, "print one JSON object");
    cmd->callback([o, &link, &exitCode] { exitCode = runDiff(*o, link); });
}

}  // namespace tq370::ctl

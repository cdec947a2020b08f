#include "device_registers.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "command.h"
#include "job_reason.h"
#include "params/register_numbers.h"
#include "storage/preset_file.h"
#include "tuning/preset_registers.h"

namespace tq370::ctl {

bool linkChosen(const DeviceOptions& options) {
    return !options.serialPath.empty() || options.usb || options.wifi;
}

namespace {

void reportIncomplete(const ReadBackReport& read) {
    std::fprintf(stderr, "tq370ctl: the read-back is incomplete: %s\n",
                 missingRegisters(read.missing).c_str());
}

}  // namespace

bool registerArrived(DeviceLink& device, int reg) {
    const ReadBackReport read = device.link().lastReadBack();
    if (read.outcome != ReadBackOutcome::Incomplete ||
        std::find(read.missing.begin(), read.missing.end(), reg) == read.missing.end()) {
        return true;
    }
    reportIncomplete(read);
    return false;
}

std::optional<std::vector<std::int32_t>> readDeviceRegisters(DeviceLink& device) {
    if (!device.connect()) return std::nullopt;
    // Only what the processor sent counts, never a value the program made up.
    const ReadBackReport read = device.link().lastReadBack();
    if (!read.complete()) {
        reportIncomplete(read);
        return std::nullopt;
    }
    std::vector<std::int32_t> values(REGISTER_COUNT);
    for (int reg = 0; reg < REGISTER_COUNT; ++reg) {
        values[static_cast<std::size_t>(reg)] = device.link().registers.getRegister(reg);
    }
    return values;
}

std::optional<std::vector<std::int32_t>> presetRegisters(const std::string& path) {
    PresetFile file;
    const PresetResult read = file.readRecord(path);
    if (read != PresetResult::Success) {
        std::fprintf(stderr, "tq370ctl: %s: %s\n", path.c_str(),
                     std::string(presetResultMeaning(read)).c_str());
        return std::nullopt;
    }
    return tuning::presetRegisterValues(file);
}

int writeAndSettle(DeviceLink& device, const std::vector<RegisterValue>& writes) {
    RegisterTable& table = device.link().registers;
    for (const RegisterValue& w : writes) table.setRegister(w.reg, w.value);
    // Each write ends acknowledged or given up by the engine (after its last unanswered
    // send, or when a reconnect dropped it); a given-up one is named. The engine tells the
    // host of a give-up before the write mark clears (and of a dropped write before its
    // main loop runs again), so a mark seen cleared here is either acknowledged or already
    // in givenUpRegisters. Acknowledgements are no host event: the wait looks at the marks.
    auto settled = [&] {
        for (const RegisterValue& w : writes) {
            if (table.isWritePending(w.reg)) return false;
        }
        return true;
    };
    if (!device.waitThroughReconnects(settled)) return EXIT_LINK_ERROR;
    int exitCode = EXIT_OK;
    const std::set<int> givenUp = device.host().givenUpRegisters();
    for (const RegisterValue& w : writes) {
        if (givenUp.count(w.reg) == 0) continue;
        exitCode = EXIT_LINK_ERROR;
        // After a reconnect the table holds what the read-back found in the processor.
        if (device.host().connections() > 1 && table.getRegister(w.reg) == w.value) {
            std::fprintf(stderr,
                         "tq370ctl: register %d was not acknowledged (stored, as a "
                         "read-back since shows)\n",
                         w.reg);
        } else {
            std::fprintf(stderr, "tq370ctl: register %d was not acknowledged\n", w.reg);
        }
    }
    return exitCode;
}

}  // namespace tq370::ctl

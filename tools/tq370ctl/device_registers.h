#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device_link.h"
#include "register_arguments.h"

namespace tq370::ctl {

// Whether the options name a link (--serial PATH, --usb or --wifi) rather than leaving
// tq370ctl to search the serial ports.
bool linkChosen(const DeviceOptions& options);

// Connects and returns every register as the processor sent it; nullopt, with the reason
// on standard error, when the link does not come up or the read-back is incomplete.
std::optional<std::vector<std::int32_t>> readDeviceRegisters(DeviceLink& device);

// On a connected link: whether the last read-back brought reg; when it did not, says so
// (how many registers never arrived, and which) on standard error.
bool registerArrived(DeviceLink& device, int reg);

// A preset's registers, every one of 0..1900: a file that declares fewer keeps the
// defaults for the rest. nullopt, with the reason on standard error, when it cannot be read.
std::optional<std::vector<std::int32_t>> presetRegisters(const std::string& path);

// Writes the values on a connected link and waits until each is acknowledged; a write the
// link gave up on is named. Returns the exit code (0, or 1 for a lost or refused write).
int writeAndSettle(DeviceLink& device, const std::vector<RegisterValue>& writes);

}  // namespace tq370::ctl

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/language.h"
#include "tuning/register_write.h"

// What differs between two tunes (the processor's registers and a preset file's), in the
// words of `tq370ctl describe`, grouped by output channel.
namespace tq370::tuning {

struct RegisterDifference {
    int reg = 0;
    std::int32_t ours = 0;
    std::int32_t theirs = 0;
    std::string oursText;  // e.g. "CH1 volume -40 dB, phase 180'"
    std::string theirsText;
    bool uploaded = false;  // an upload of the file writes this register
};

struct ChannelDifferences {
    int slot = -1;  // the output channel 0..11; -1 for what belongs to no one channel
    std::vector<RegisterDifference> registers;  // by register number
};

// Every tuning register (isTuningRegister) in which ours and theirs differ: the channels
// in order, then the registers of no channel. Channels without a difference are left out.
std::vector<ChannelDifferences> tuneDifferences(RegisterValues ours, RegisterValues theirs,
                                                Language language);

}  // namespace tq370::tuning

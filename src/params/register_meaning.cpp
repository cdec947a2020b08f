/*
 * Maps each register number to its kind, channel slot and index by testing ranges in a fixed
 * order: the routing block, the one-per-slot runs, the groups of four, the EQ block and then the
 * single registers. The first range that contains the number decides; a number in none gives the
 * default meaning, Unused with slot and index -1. isTuningRegister classifies every register once,
 * on its first call, into a table it keeps.
 */
#include "params/register_meaning.h"

#include <array>

#include "params/channel_register_map.h"
#include "params/register_numbers.h"

namespace tq370 {
namespace {

using enum RegisterKind;

// The kind of each field of a per-channel group of four, from the group's first register.
struct GroupOfFour {
    // Channel c's four fields sit at first + 4 * c, so offset % 4 picks the field and offset / 4
    // the slot.
    int first;
    RegisterKind fields[4];
};

// The limiter group starts one register before the attack with an unused one; the
// crossover groups end with one.
constexpr GroupOfFour GROUPS[] = {
    {REG_LIMITER_ATTACK - 1, {Unused, LimiterAttack, LimiterRelease, LimiterLevel}},
    {REG_HIGH_PASS_CODE, {HighPassCode, HighPassFrequency, HighPassAux, Unused}},
    {REG_LOW_PASS_CODE, {LowPassCode, LowPassFrequency, LowPassAux, Unused}},
};

// Registers one per slot, from the first.
struct OnePerSlot {
    int first;
    RegisterKind kind;
};

// Each run is CHANNEL_COUNT consecutive registers, and the slot is the distance from the run's
// first register.
constexpr OnePerSlot ONE_PER_SLOT[] = {
    {REG_CHANNEL_VOLUME, ChannelVolume},
    {REG_CHANNEL_DELAY, ChannelDelay},
    {REG_CHANNEL_MUTE, ChannelMute},
    {REG_SPEAKER_POSITION, SpeakerPosition},
};

struct Single {
    int reg;
    RegisterKind kind;
};

constexpr Single SINGLES[] = {
    {REG_PROBE, Probe},
    {REG_MASTER_VOLUME, MasterVolume},
    {REG_INPUT_SOURCE, InputSource},
    {REG_MODE_CURRENT, ModeCurrent},
    {REG_MODE_COMMAND, ModeCommand},
    {REG_HOST_LINK, HostLink},
    {REG_NOISE_GATE, NoiseGate},
};

// The Q case leaves the switch so that every path returns a kind.
RegisterKind bandKind(BandField field) {
    switch (field) {
        case BandField::Kind:
            return BandKind;
        case BandField::Frequency:
            return BandFrequency;
        case BandField::Gain:
            return BandGain;
        case BandField::Q:
            break;
    }
    return BandQ;
}

}  // namespace

RegisterMeaning registerMeaning(int reg) {
    if (reg >= REG_ROUTING_FIRST && reg <= REG_ROUTING_LAST) {
        const int offset = reg - REG_ROUTING_FIRST;
        // Routing is laid out in rows of ROUTING_ROW_SIZE, one row per output slot; the column
        // goes through SLOT_TO_INPUT to the input index. For example, offset ROUTING_ROW_SIZE + 2
        // gives slot 1 and index SLOT_TO_INPUT[2].
        return {Routing, offset / ROUTING_ROW_SIZE, SLOT_TO_INPUT[offset % ROUTING_ROW_SIZE]};
    }
    for (const OnePerSlot& group : ONE_PER_SLOT) {
        if (reg >= group.first && reg < group.first + CHANNEL_COUNT) {
            return {group.kind, reg - group.first};
        }
    }
    for (const GroupOfFour& group : GROUPS) {
        const int offset = reg - group.first;
        if (offset < 0 || offset >= 4 * CHANNEL_COUNT) continue;
        const RegisterKind kind = group.fields[offset % 4];
        // An unused field returns the default meaning with slot -1, so it is described as unused
        // instead of as a channel register.
        return kind == Unused ? RegisterMeaning{} : RegisterMeaning{kind, offset / 4};
    }
    if (reg >= REG_EQ_FIRST && reg <= REG_EQ_LAST) {
        const int offset = reg - REG_EQ_FIRST;
        // Each channel has EQ_REGISTERS_PER_CHANNEL registers, made of bands of four fields:
        // offset % 4 is the field, and the offset within the channel divided by 4 is the band.
        return {bandKind(static_cast<BandField>(offset % 4)), offset / EQ_REGISTERS_PER_CHANNEL,
                offset % EQ_REGISTERS_PER_CHANNEL / 4};
    }
    for (const Single& single : SINGLES) {
        if (reg == single.reg) return {single.kind};
    }
    return {};
}

bool isTuningRegister(int reg) {
    // The static local is initialised once, thread-safely, by the first caller. Every register
    // whose kind is not in the excluded list, including the input source and the noise gate,
    // becomes true.
    static const auto tuning = [] {
        std::array<bool, REGISTER_COUNT> table{};
        for (int r = 0; r < REGISTER_COUNT; ++r) {
            switch (registerMeaning(r).kind) {
                case Unused:
                case Probe:
                case MasterVolume:
                case ModeCurrent:
                case ModeCommand:
                case HostLink:
                    break;
                default:
                    table[static_cast<std::size_t>(r)] = true;
            }
        }
        return table;
    }();
    // isRegister keeps an out-of-range number from indexing the table.
    return isRegister(reg) && tuning[static_cast<std::size_t>(reg)];
}

}  // namespace tq370

/*
 * Turns a register number and its raw value into one readable line. registerMeaning classifies the
 * register; a slot of 0 or more sends it to describeChannel, and any other to describeGlobal. Each
 * switch decodes the value with the encoding helpers and formats it through printed. A kind that
 * neither switch names gives nullopt, which describeValue turns into the "(not used by the
 * application)" text. describeRegister only puts the register number in front.
 */
#include "params/register_description.h"

#include <cstdarg>
#include <cstdio>
#include <optional>

#include "params/channel_register_map.h"
#include "params/describe_labels.h"
#include "params/param_encoding.h"
#include "params/param_tables.h"
#include "params/register_meaning.h"
#include "params/register_numbers.h"
#include "params/speaker_position.h"

namespace tq370 {
namespace {

// vsnprintf truncates anything longer than the 256-byte buffer and always terminates it, so every
// piece of text built here is at most 255 characters.
[[gnu::format(printf, 1, 2)]] std::string printed(const char* fmt, ...) {
    char buffer[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// Slots are 0-based and labels 1-based, with the trailing space the callers rely on: slot 0 gives
// "CH1 ".
std::string channel(int slot) {
    return printed("CH%d ", slot + 1);
}

// Below 100 Hz one decimal is kept, above it none: 63.5 gives "63.5 Hz" and 1000 gives "1000 Hz".
std::string frequency(int value) {
    const double hz = decodeFrequency(value);
    return printed(hz < 100 ? "%0.1f Hz" : "%0.0f Hz", hz);
}

// As the Q box shows it: snapped up to the Q table.
std::string qValue(int value) {
    // Precision falls as Q grows: two decimals under 10, one under 100, none above.
    const double q = Q_TABLE[snapQIndex(decodeQ(value))];
    return printed(q < 10 ? "%0.2f" : q < 100 ? "%0.1f" : "%0.0f", q);
}

std::string volumeLevel(int value) {
    const int level = decodeVolumeLevel(value);
    // Any level at or below VOLUME_MIN_DB reads "OFF" instead of a dB figure.
    return level <= VOLUME_MIN_DB ? "OFF" : printed("%d dB", level);
}

std::string filterCode(bool lowPassRegister, int code, Language language) {
    const auto choice = decodeFilterCode(code);
    // decodeFilterCode gives nullopt for a value that is no crossover code, so the raw number is
    // shown instead.
    if (!choice) return printed("code %d (not a crossover code)", code);
    std::string text = FILTER_SLOPE_TEXTS[choice->slopeIndex];
    text += ' ';
    text += filterFamilyName(choice->familyIndex, language);
    // A code of the other filter side than the register holding it is still named, and its raw
    // number is added so the mismatch shows, e.g. a low-pass code found in a high-pass register.
    if (isLowPassCode(code) != lowPassRegister) {
        text += printed(isLowPassCode(code) ? " (low-pass code %d)" : " (high-pass code %d)", code);
    }
    return text;
}

std::string modeCommand(int value) {
    // The low byte is the mode number and the high byte the command; an unknown command prints the
    // whole value as four hex digits.
    const int mode = value & 0xFF;
    switch (value >> 8) {
        case MODE_COMMAND_FETCH_NAME:
            return printed("fetch name of mode %d", mode);
        case MODE_COMMAND_RECALL:
            return printed("recall mode %d", mode);
        case MODE_COMMAND_SAVE:
            return printed("save as mode %d", mode);
        default:
            return printed("0x%04X", value);
    }
}

std::optional<std::string> describeChannel(const RegisterMeaning& m, int value, Language language) {
    const std::string ch = channel(m.slot);
    // The band prefix is built for every kind but used only by the four EQ kinds below.
    const std::string band = ch + printed("EQ band %d ", m.index + 1);
    switch (m.kind) {
        case RegisterKind::Routing:
            // The routing index is the input minus 1, hence the + 1 for display.
            return ch + printed("input %d %s, level %d", m.index + 1, mixOn(value) ? "on" : "off",
                                mixLevel(value));
        case RegisterKind::ChannelVolume:
            return ch + "volume " + volumeLevel(value) + ", phase " +
                   std::string(phaseCaption(decodeChannelVolume(value).phaseFirst, language));
        case RegisterKind::ChannelDelay: {
            const int n = decodeDelay(value);
            return ch + printed("delay %0.3f ms (%d samples, %0.2f cm, %0.2f in)",
                                delayDisplayMs(n), n, delayDisplayCm(n), delayDisplayInches(n));
        }
        case RegisterKind::ChannelMute:
            // Any positive value counts as muted; zero and negative values read as off.
            return ch + (value > 0 ? "mute on" : "mute off");
        case RegisterKind::SpeakerPosition: {
            const auto label = speakerPositionLabel(value, language);
            // The label is nullopt for a code outside 0..24, which then reads "(unknown)" after
            // the number.
            return ch + printed("position %d ", value) + (label ? *label : "(unknown)");
        }
        case RegisterKind::LimiterAttack:
            return ch + printed("limiter attack %0.1f ms", decodeAttack(value));
        case RegisterKind::LimiterRelease:
            return ch + "limiter release " + RELEASE_TEXTS[releaseIndexFromCode(value)];
        case RegisterKind::LimiterLevel:
            return ch + printed("limiter level %0.1f dBu", decodeLimiterLevel(value));
        case RegisterKind::HighPassCode:
            return ch + "high-pass " + filterCode(false, value, language);
        case RegisterKind::HighPassFrequency:
            return ch + "high-pass frequency " + frequency(value);
        case RegisterKind::HighPassAux:
            return ch + printed("high-pass auxiliary %d", value);
        case RegisterKind::LowPassCode:
            return ch + "low-pass " + filterCode(true, value, language);
        case RegisterKind::LowPassFrequency:
            return ch + "low-pass frequency " + frequency(value);
        case RegisterKind::LowPassAux:
            return ch + printed("low-pass auxiliary %d", value);
        case RegisterKind::BandKind:
            return band + printed("filter kind %d", value);
        case RegisterKind::BandFrequency:
            return band + "frequency " + frequency(value);
        case RegisterKind::BandGain:
            return band + printed("gain %0.1f dB", decodeGain(value));
        case RegisterKind::BandQ:
            return band + "Q " + qValue(value);
        default:
            return std::nullopt;
    }
}

// Reached for every meaning whose slot is negative, including Unused, which falls to the default.
std::optional<std::string> describeGlobal(const RegisterMeaning& m, int value, Language language) {
    switch (m.kind) {
        case RegisterKind::Probe:
            return printed("processor identity %d", value);
        case RegisterKind::MasterVolume:
            return "master volume " + volumeLevel(value);
        case RegisterKind::InputSource: {
            const auto index = inputSourceIndex(value);
            return index ? "input source " + std::string(inputSourceCaption(*index, language))
                         : printed("input source %d (none)", value);
        }
        case RegisterKind::ModeCurrent:
            return printed("current mode %d", value);
        case RegisterKind::ModeCommand:
            return "mode command " + modeCommand(value);
        case RegisterKind::HostLink:
            return printed("host link %d", value);
        case RegisterKind::NoiseGate:
            return printed("noise gate %d", value);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string describeValue(int reg, int value, Language language) {
    const RegisterMeaning meaning = registerMeaning(reg);
    auto text = meaning.slot >= 0 ? describeChannel(meaning, value, language)
                                  : describeGlobal(meaning, value, language);
    // Only a kind with no case in either switch takes this fallback.
    return text ? *text : printed("(not used by the application) %d", value);
}

std::string describeRegister(int reg, int value, Language language) {
    return printed("%d ", reg) + describeValue(reg, value, language);
}

}  // namespace tq370

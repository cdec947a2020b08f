/*
 * Builds the text commands that set and query the WiFi module, and reads the module's replies
 * through the per-slot text buffers of LinkContext. The setting builders check an SSID and a
 * hotspot password, then turn them into slot-and-text commands with settingCommandText.
 * queueTextCommand writes a command into its slot and marks the slot pending. On the way back,
 * takeWifiReadings collects the query slots whose answered counter is set and clears each one. It
 * takes numbers from the slot value, and names from the slot text after the query prefix.
 */
#include "link/wifi_settings.h"

#include <algorithm>
#include <utility>

#include "link/text_slots.h"
#include "text/program_texts.h"

namespace tq370 {
namespace {

// Characters, not bytes: a UTF-8 sequence counts once.
std::size_t characterCount(std::string_view utf8) {
    // UTF-8 continuation bytes have the pattern 10xxxxxx, so counting only the other bytes counts
    // each sequence once; for example, bytes C3 A9 38 count as 2.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

std::string settingCommandText(std::string_view prefix, std::string_view value) {
    // The prefix itself is cut first, so a prefix of 99 bytes or more leaves no room, and the size
    // check below skips every value byte.
    std::string text(prefix.substr(0, TEXT_COMMAND_MAX_BYTES));
    for (char c : value) {
        if (text.size() >= TEXT_COMMAND_MAX_BYTES) break;
        auto byte = static_cast<unsigned char>(c);
        // The byte is widened to unsigned so that bytes from 128 up fail the range test; for
        // example, a value "Café" adds only "Caf".
        if (byte >= 32 && byte <= 127) text.push_back(c);
    }
    return text;
}

std::size_t settingValueMaxBytes(std::string_view prefix) {
    // The guard makes a prefix of 99 bytes or more yield 0 instead of wrapping the unsigned
    // subtraction.
    return prefix.size() < TEXT_COMMAND_MAX_BYTES ? TEXT_COMMAND_MAX_BYTES - prefix.size() : 0;
}

bool isPlainSettingValue(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 32 && byte <= 126;
    });
}

WifiSettingRequest hotspotSettingCommands(std::string_view ssid, std::string_view password) {
    WifiSettingRequest request;
    if (ssid.empty()) {
        request.problem = WifiSettingProblem::SsidEmpty;
        return request;
    }
    // The SSID command is added before the password check, so a request with PasswordTooShort
    // still carries it.
    request.commands.push_back(
        {TEXT_SLOT_SET_HOT_SSID, settingCommandText(textSlotPrefix(TEXT_SLOT_SET_HOT_SSID), ssid)});
    std::size_t length = characterCount(password);
    // Length 0 passes, and the password goes out as the bare prefix; "abc" counts 3 and is
    // refused, while 8 characters pass.
    if (length > 0 && length < HOT_PASSWORD_MIN_LENGTH) {
        request.problem = WifiSettingProblem::PasswordTooShort;
        return request;
    }
    request.commands.push_back(
        {TEXT_SLOT_SET_HOT_PW, settingCommandText(textSlotPrefix(TEXT_SLOT_SET_HOT_PW), password)});
    return request;
}

WifiSettingRequest routerSettingCommands(std::string_view ssid, std::string_view password) {
    WifiSettingRequest request;
    if (ssid.empty()) {
        request.problem = WifiSettingProblem::SsidEmpty;
        return request;
    }
    request.commands.push_back(
        {TEXT_SLOT_SET_ROUTE_SSID,
         settingCommandText(textSlotPrefix(TEXT_SLOT_SET_ROUTE_SSID), ssid)});
    // The router password is added even when it is empty, whatever its length.
    request.commands.push_back(
        {TEXT_SLOT_SET_ROUTE_PW,
         settingCommandText(textSlotPrefix(TEXT_SLOT_SET_ROUTE_PW), password)});
    return request;
}

std::string_view wifiSettingProblemText(WifiSettingProblem problem, Language language) {
    switch (problem) {
        case WifiSettingProblem::SsidEmpty:
            return TEXT_SSID_EMPTY.in(language);
        case WifiSettingProblem::PasswordTooShort:
            return TEXT_PASSWORD_SHORT.in(language);
        case WifiSettingProblem::None:
            break;
    }
    return "";
}

TextCommand wifiModeCommand(WifiMode mode) {
    // Any mode other than Router sends 1.
    return {TEXT_SLOT_SET_WIFI_MODE, std::string(textSlotPrefix(TEXT_SLOT_SET_WIFI_MODE)) +
                                         (mode == WifiMode::Router ? "2" : "1")};
}

WifiMode wifiModeFromValue(std::int32_t value) {
    return value == 2 ? WifiMode::Router : WifiMode::Hotspot;
}

void queueTextCommand(LinkContext& context, const TextCommand& command) {
    // Slot numbers outside the slot table are ignored rather than indexing past textSlots.
    if (command.slot < 0 || command.slot >= TEXT_SLOT_COUNT) return;
    TextSlot& slot = context.textSlots[static_cast<std::size_t>(command.slot)];
    slot.setText(command.text);
    // A new command gets the full number of sends, whatever an earlier one used up.
    slot.retry.store(0, std::memory_order_relaxed);
    slot.pending.store(1, std::memory_order_release);
}

void queueWifiReadCommands(LinkContext& context) {
    for (const TextSlotRule& rule : textSlotRules()) {
        if (rule.read == SettingsRead::Queued) {
            // Queued queries get their bare prefix as text and are marked pending; TextOnly ones
            // only have the prefix written and are not marked pending.
            queueTextCommand(context, {rule.slot, std::string(rule.prefix)});
        } else if (rule.read == SettingsRead::TextOnly) {
            context.textSlots[static_cast<std::size_t>(rule.slot)].setText(
                std::string(rule.prefix));
        }
    }
}

std::optional<std::string> replyTextAfterPrefix(std::string_view slotText,
                                                std::string_view prefix) {
    // find matches anywhere in the text, not only at its start, and everything after the first
    // match is returned; for example, "P:abc" with prefix "P:" gives "abc".
    std::size_t at = slotText.find(prefix);
    if (at == std::string_view::npos) return std::nullopt;
    return std::string(slotText.substr(at + prefix.size()));
}

std::optional<std::string> slotReplyText(const LinkContext& context, int slot) {
    if (slot < 0 || slot >= TEXT_SLOT_COUNT) return std::nullopt;
    return replyTextAfterPrefix(context.textSlots[static_cast<std::size_t>(slot)].text(),
                                textSlotPrefix(slot));
}

WifiReadings takeWifiReadings(LinkContext& context) {
    using NameField = std::optional<std::string> WifiReadings::*;
    constexpr std::pair<int, NameField> NAME_REPLIES[] = {
        {TEXT_SLOT_GET_ROUTE_SSID, &WifiReadings::routerSsid},
        {TEXT_SLOT_GET_ROUTE_PW, &WifiReadings::routerPassword},
        {TEXT_SLOT_GET_HOT_SSID, &WifiReadings::hotspotSsid},
        {TEXT_SLOT_GET_HOT_PW, &WifiReadings::hotspotPassword},
    };
    WifiReadings readings;
    // Walks the query slots by number from TEXT_SLOT_GET_IP to TEXT_SLOT_GET_HOT_PW, so those
    // slots must be numbered contiguously.
    for (int slot = TEXT_SLOT_GET_IP; slot <= TEXT_SLOT_GET_HOT_PW; ++slot) {
        TextSlot& s = context.textSlots[static_cast<std::size_t>(slot)];
        if (s.answered.load(std::memory_order_acquire) <= 0) continue;
        // The flag is cleared before the reply is read, so each answer fills its field in one take
        // only.
        s.answered.store(0, std::memory_order_relaxed);
        const std::int32_t value = s.value.load(std::memory_order_relaxed);
        // The signed slot value is reinterpreted as unsigned, so an address whose top byte is 128
        // or more keeps its bits.
        if (slot == TEXT_SLOT_GET_IP) readings.address = static_cast<std::uint32_t>(value);
        if (slot == TEXT_SLOT_GET_WIFI_MODE) readings.mode = wifiModeFromValue(value);
        for (const auto& [nameSlot, field] : NAME_REPLIES) {
            // An answered name slot whose text lacks its prefix leaves the field nullopt.
            if (nameSlot == slot) readings.*field = slotReplyText(context, slot);
        }
    }
    return readings;
}

}  // namespace tq370

/*
 * Turns answered WiFi-setting text slots into confirmation messages. takeTextConfirmations walks
 * the confirmations in SHOWN_ORDER and checks every slot that the slot rule table assigns to each
 * one. Only when all of a confirmation's slots are answered does it clear their answered counters
 * and report that confirmation. textConfirmationMessage then wraps the fixed text from
 * textConfirmationText in an OK message box captioned CAPTION_WIFI, tagged with the current
 * language and the confirmation itself.
 */
#include "link/text_confirmations.h"

#include "text/language.h"
#include "text/program_texts.h"

namespace tq370 {
namespace {

// In the order they are shown when several groups are answered at once.
constexpr TextConfirmation SHOWN_ORDER[] = {
    TextConfirmation::RouterSet, TextConfirmation::HotspotSet, TextConfirmation::WifiModeSet,
    TextConfirmation::Restored,  TextConfirmation::Restarted,
};

}  // namespace

std::vector<TextConfirmation> takeTextConfirmations(LinkContext& link) {
    std::vector<TextConfirmation> confirmed;
    for (TextConfirmation confirmation : SHOWN_ORDER) {
        // all starts true, and only a matching slot whose answered counter is not above zero turns
        // it false.
        bool all = true;
        for (const TextSlotRule& rule : textSlotRules()) {
            if (rule.confirmation != confirmation) continue;
            const auto& slot = link.textSlots[static_cast<std::size_t>(rule.slot)];
            all = all && slot.answered.load(std::memory_order_acquire) > 0;
        }
        // Nothing is cleared unless every slot of the group has answered, so a partly answered
        // group keeps its flags for a later call.
        if (!all) continue;
        for (const TextSlotRule& rule : textSlotRules()) {
            if (rule.confirmation != confirmation) continue;
            // Clearing happens only after the whole group passed the check, so each full set of
            // answers reports its confirmation once.
            link.textSlots[static_cast<std::size_t>(rule.slot)].answered.store(
                0, std::memory_order_relaxed);
        }
        confirmed.push_back(confirmation);
    }
    return confirmed;
}

std::string_view textConfirmationText(TextConfirmation confirmation) {
    switch (confirmation) {
        case TextConfirmation::RouterSet:
            return TEXT_ROUTER_SET;
        case TextConfirmation::HotspotSet:
            return TEXT_HOTSPOT_SET;
        case TextConfirmation::WifiModeSet:
            return TEXT_WIFI_MODE_SET;
        case TextConfirmation::Restored:
            return TEXT_RESTORE_DONE;
        case TextConfirmation::Restarted:
            return TEXT_RESTART_DONE;
        case TextConfirmation::None:
            break;
    }
    // None, and any value the switch does not name, gives an empty text.
    return "";
}

MessageRequest textConfirmationMessage(TextConfirmation confirmation) {
    return {std::string(textConfirmationText(confirmation)),
            std::string(CAPTION_WIFI),
            MessageButtons::Ok,
            languageId(currentLanguage()),
            MessageTopic::WifiConfirmed,
            confirmation};
}

}  // namespace tq370

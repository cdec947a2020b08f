/*
 * Checks each channel slot's crossover and level settings and collects localized warnings. Tweeter
 * and midrange-tweeter positions need an active high pass at or above their safe frequency.
 * Subwoofers need an active low pass. Any channel whose summed response on the deviation grid
 * peaks above PEAK_BOOST_DB is flagged. A non-empty position used by two slots is also flagged.
 */
#include "tuning/speaker_check.h"

#include <algorithm>
#include <string>

#include "params/channel_register_map.h"
#include "params/speaker_position.h"
#include "response/math/filter_code.h"
#include "response/math/filter_response.h"
#include "response/math/response_constants.h"
#include "text/format_text.h"
#include "text/workflow_texts.h"
#include "tuning/band_fit.h"

namespace tq370::tuning {
namespace {

// An undecodable code counts as off, as does a frequency outside the half-open range from
// CROSSOVER_OFF_BELOW up to CROSSOVER_LIMIT_HZ.
bool crossoverOn(int code, double frequencyHz) {
    const auto info = response::decodeFilterCode(code);
    return info && !info->isOff() && frequencyHz >= response::CROSSOVER_OFF_BELOW &&
           frequencyHz < response::CROSSOVER_LIMIT_HZ;
}

// Slot 0 becomes "CH1 " plus the position label, or "?" when the position has none.
std::string channelName(int slot, int position, Language language) {
    return "CH" + std::to_string(slot + 1) + " " +
           speakerPositionLabel(position, language).value_or("?");
}

}  // namespace

std::vector<CheckWarning> checkSpeakers(RegisterValues values, Language language) {
    std::vector<CheckWarning> warnings;
    const std::vector<double> hz = deviationFrequencies();
    const response::ResponseGrid grid(hz);
    for (int slot = 0; slot < CHANNEL_COUNT; ++slot) {
        const int position = values[static_cast<std::size_t>(REG_SPEAKER_POSITION + slot)];
        const std::string name = channelName(slot, position, language);
        const ChannelCurve c = channelCurve(values, slot);
        const double hpHz = c.curve.frequencyHz[response::HP_BAND];
        const double lpHz = c.curve.frequencyHz[response::LP_BAND];
        const SpeakerDriver driver = speakerDriver(position);
        // A zero for every other driver turns off both high-pass checks for that channel.
        const double safeHz = driver == SpeakerDriver::Tweeter           ? TWEETER_SAFE_HZ
                              : driver == SpeakerDriver::MidrangeTweeter ? MIDRANGE_TWEETER_SAFE_HZ
                                                                         : 0;
        // The channel name is always the text's first figure. The returned pointer lets the caller
        // fill in the frequency, gain or other slot, and is used at once, before the next
        // push_back can move the vector's elements.
        auto warn = [&](CheckKind kind, const TextEntry& text, auto... figures) {
            warnings.push_back(
                {kind, slot, -1, 0, 0, formatText(text.in(language), name.c_str(), figures...)});
            return &warnings.back();
        };
        // A missing high pass is reported instead of a low one, never both.
        if (safeHz > 0 && !crossoverOn(c.highPassCode, hpHz)) {
            warn(CheckKind::HighPassMissing, TEXT_CHECK_HIGH_PASS_OFF);
        } else if (safeHz > 0 && hpHz < safeHz) {
            warn(CheckKind::HighPassLow, TEXT_CHECK_HIGH_PASS_LOW, hpHz, safeHz)->frequencyHz =
                hpHz;
        }
        if (driver == SpeakerDriver::Subwoofer && !crossoverOn(c.lowPassCode, lpHz)) {
            warn(CheckKind::LowPassMissing, TEXT_CHECK_LOW_PASS_OFF);
        }
        std::vector<double> sum(hz.size());
        response::curveResponse(c.curve, c.highPassCode, c.lowPassCode, grid, sum);
        const std::size_t peak =
            static_cast<std::size_t>(std::max_element(sum.begin(), sum.end()) - sum.begin());
        // The first maximum on the grid is taken, so equal peaks report the lowest frequency.
        if (sum[peak] > PEAK_BOOST_DB) {
            CheckWarning* w = warn(CheckKind::PeakBoost, TEXT_CHECK_PEAK, sum[peak], hz[peak]);
            w->frequencyHz = hz[peak];
            w->gainDb = sum[peak];
        }
        // Only later slots are compared, so each pair is reported once, on the lower slot. Three
        // slots sharing one position give the first slot two warnings and the second one.
        for (int other = slot + 1; other < CHANNEL_COUNT; ++other) {
            if (position != POSITION_EMPTY &&
                values[static_cast<std::size_t>(REG_SPEAKER_POSITION + other)] == position) {
                warn(CheckKind::SharedPosition, TEXT_CHECK_SHARED_POSITION, other + 1)->otherSlot =
                    other;
            }
        }
    }
    return warnings;
}

}  // namespace tq370::tuning

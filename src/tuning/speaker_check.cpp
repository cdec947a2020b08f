#include "tuning/speaker_check.h"

#include <cstdio>

#include "params/channel_register_map.h"
#include "params/speaker_position.h"
#include "response/math/filter_code.h"
#include "response/math/filter_response.h"
#include "response/math/response_constants.h"
#include "tuning/band_fit.h"

namespace tq370::tuning {
namespace {

bool crossoverOn(int code, double frequencyHz) {
    const auto info = response::decodeFilterCode(code);
    return info && !info->isOff() && frequencyHz >= response::CROSSOVER_OFF_BELOW &&
           frequencyHz < response::CROSSOVER_LIMIT_HZ;
}

std::string channelName(int slot, int position, Language language) {
    return "CH" + std::to_string(slot + 1) + " " +
           speakerPositionLabel(position, language).value_or("?");
}

std::string printed(const char* format, double a, double b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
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
        const double safeHz = driver == SpeakerDriver::Tweeter           ? TWEETER_SAFE_HZ
                              : driver == SpeakerDriver::MidrangeTweeter ? MIDRANGE_TWEETER_SAFE_HZ
                                                                         : 0;
        if (safeHz > 0 && !crossoverOn(c.highPassCode, hpHz)) {
            warnings.push_back(
                {CheckKind::HighPassMissing, slot, -1, 0, 0, name + ": high-pass off"});
        } else if (safeHz > 0 && hpHz < safeHz) {
            warnings.push_back(
                {CheckKind::HighPassLow, slot, -1, hpHz, 0,
                 name + printed(": high-pass at %g Hz, below the safe %g Hz", hpHz, safeHz)});
        }
        if (driver == SpeakerDriver::Subwoofer && !crossoverOn(c.lowPassCode, lpHz)) {
            warnings.push_back(
                {CheckKind::LowPassMissing, slot, -1, 0, 0, name + ": low-pass off"});
        }
        std::vector<double> sum(hz.size());
        response::curveResponse(c.curve, c.highPassCode, c.lowPassCode, grid, sum);
        std::size_t peak = 0;
        for (std::size_t i = 1; i < sum.size(); ++i) {
            if (sum[i] > sum[peak]) peak = i;
        }
        if (sum[peak] > PEAK_BOOST_DB) {
            warnings.push_back(
                {CheckKind::PeakBoost, slot, -1, hz[peak], sum[peak],
                 name + printed(": response peaks at %+.1f dB at %.0f Hz", sum[peak], hz[peak])});
        }
        for (int other = slot + 1; other < CHANNEL_COUNT; ++other) {
            if (position != POSITION_EMPTY &&
                values[static_cast<std::size_t>(REG_SPEAKER_POSITION + other)] == position) {
                warnings.push_back(
                    {CheckKind::SharedPosition, slot, other, 0, 0,
                     name + ": the same speaker position as CH" + std::to_string(other + 1)});
            }
        }
    }
    return warnings;
}

}  // namespace tq370::tuning

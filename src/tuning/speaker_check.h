#pragma once

#include <string>
#include <vector>

#include "text/language.h"
#include "tuning/channel_registers.h"

// What a careful installer checks before playing a tune loud: drivers without the
// crossover that protects them, too much boost, two channels on one speaker.
namespace tq370::tuning {

// A tweeter's high-pass must be on at or above this corner: most dome tweeters are rated
// from about 2 kHz at 12 dB/oct and take damage from the power below.
constexpr double TWEETER_SAFE_HZ = 2000;
// A midrange-tweeter (a small wide-band driver) is rated from a few hundred hertz; below
// 300 Hz its cone reaches its excursion limit at moderate levels.
constexpr double MIDRANGE_TWEETER_SAFE_HZ = 300;
// More boost than this in a channel's summed response eats the headroom the amplifier
// needs and clips at normal volume.
constexpr double PEAK_BOOST_DB = 6;

enum class CheckKind { HighPassMissing, HighPassLow, LowPassMissing, PeakBoost, SharedPosition };

struct CheckWarning {
    CheckKind kind = CheckKind::HighPassMissing;
    int slot = 0;            // 0..11
    int otherSlot = -1;      // SharedPosition: the other channel
    double frequencyHz = 0;  // the corner (HighPassLow) or the peak (PeakBoost)
    double gainDb = 0;       // PeakBoost
    std::string text;        // one line, e.g. "CH3 FrontLeftTweeter: high-pass off"
};

// Every warning for a full set of register values, by channel.
std::vector<CheckWarning> checkSpeakers(RegisterValues values, Language language);

}  // namespace tq370::tuning

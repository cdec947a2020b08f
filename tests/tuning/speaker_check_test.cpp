/*
 * Checks checkSpeakers, which reads a full register image and returns warnings about risky speaker
 * settings, each with a kind, a zero-based channel slot and English text. The helpers write
 * crossover codes, frequencies and speaker positions into a Values array, and safeTune builds a
 * baseline that raises no warning. Each risk case changes one thing in that baseline and expects
 * exactly one warning, with its text checked by prefix.
 */
#include "tuning/speaker_check.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "params/channel_register_map.h"
#include "params/param_encoding.h"
#include "params/register_defaults.h"
#include "params/speaker_position.h"
#include "response/math/filter_code.h"

namespace tq370::tuning {
namespace {

using Values = std::array<std::int32_t, REGISTER_COUNT>;
using response::FilterDirection;
using response::FilterFamily;

// Looks up the register index for a slot's entry in CHANNEL_REGISTER_MAP and stores the raw value
// there; slot 0 is the channel reported as CH1.
void setEntry(Values& v, int slot, int entry, std::int32_t value) {
    v[static_cast<std::size_t>(CHANNEL_REGISTER_MAP[static_cast<std::size_t>(slot)][entry])] =
        value;
}

// Sets both the filter code and the corner frequency of one side of a channel's crossover, using
// slope argument 3 in the Butter family; the dereference assumes encodeFilterCode accepts that
// combination.
void crossover(Values& v, int slot, FilterDirection direction, double hz) {
    const bool low = direction == FilterDirection::LowPass;
    setEntry(v, slot, low ? ENTRY_LOW_PASS_CODE : ENTRY_HIGH_PASS_CODE,
             *response::encodeFilterCode(3, FilterFamily::Butter, direction));
    setEntry(v, slot, low ? ENTRY_LOW_PASS_FREQUENCY : ENTRY_HIGH_PASS_FREQUENCY,
             encodeFrequency(hz));
}

// Only the code changes to SLOPE_OFF; the frequency register keeps whatever it held.
void crossoverOff(Values& v, int slot, FilterDirection direction) {
    const bool low = direction == FilterDirection::LowPass;
    setEntry(v, slot, low ? ENTRY_LOW_PASS_CODE : ENTRY_HIGH_PASS_CODE,
             *response::encodeFilterCode(response::SLOPE_OFF, FilterFamily::Butter, direction));
}

// Position registers sit one per slot from REG_SPEAKER_POSITION on, so this index is not taken
// from CHANNEL_REGISTER_MAP.
void position(Values& v, int slot, int code) {
    v[static_cast<std::size_t>(REG_SPEAKER_POSITION + slot)] = code;
}

// The factory positions with every tweeter crossed at 3 kHz and each subwoofer at 80 Hz.
Values safeTune() {
    Values v = registerDefaults();
    for (int slot = 0; slot < CHANNEL_COUNT; ++slot) {
        // The driver kind comes from the factory position code already in the image, so the
        // crossovers follow whatever positions registerDefaults assigns.
        const SpeakerDriver driver =
            speakerDriver(v[static_cast<std::size_t>(REG_SPEAKER_POSITION + slot)]);
        if (driver == SpeakerDriver::Tweeter) crossover(v, slot, FilterDirection::HighPass, 3000);
        if (driver == SpeakerDriver::Subwoofer) crossover(v, slot, FilterDirection::LowPass, 80);
    }
    return v;
}

struct CheckCase {
    const char* name;
    std::function<void(Values&)> change;
    CheckKind kind;
    int slot;
    const char* text;
};

TEST(SpeakerCheck, ASafeTuneHasNoWarning) {
    EXPECT_TRUE(checkSpeakers(safeTune(), Language::English).empty());
    // The factory settings leave every crossover off: tweeters and subwoofers are named.
    EXPECT_EQ(checkSpeakers(registerDefaults(), Language::English).size(), 7u);
}

TEST(SpeakerCheck, EachRiskIsNamedWithChannelAndPosition) {
    const CheckCase cases[] = {
        {"tweeter without high-pass",
         [](Values& v) { crossoverOff(v, 0, FilterDirection::HighPass); },
         CheckKind::HighPassMissing, 0, "CH1 FrontLeftTweeter: high-pass off"},
        {"tweeter crossed too low",
         [](Values& v) { crossover(v, 1, FilterDirection::HighPass, 1200); },
         CheckKind::HighPassLow, 1,
         "CH2 FrontRightTweeter: high-pass at 1200 Hz, below the safe 2000 Hz"},
        {"midrange-tweeter crossed too low",
         [](Values& v) {
             // Position code 10 makes slot 9 a midrange tweeter, whose expected safe high-pass is
             // 300 Hz rather than a tweeter's 2000 Hz, so 150 Hz falls below it.
             position(v, 9, 10);
             crossover(v, 9, FilterDirection::HighPass, 150);
         },
         CheckKind::HighPassLow, 9,
         "CH10 FrontRightMidrange Tweeter: high-pass at 150 Hz, below the safe 300 Hz"},
        {"subwoofer without low-pass",
         [](Values& v) { crossoverOff(v, 11, FilterDirection::LowPass); },
         CheckKind::LowPassMissing, 11, "CH12 R-Subwoofer: low-pass off"},
        {"too much boost",
         [](Values& v) { setEntry(v, 3, bandEntry(4, BandField::Gain), encodeGain(7)); },
         CheckKind::PeakBoost, 3, "CH4 FrontRightWoofer: response peaks at"},
        {"two channels on one position", [](Values& v) { position(v, 9, 3); },
         CheckKind::SharedPosition, 2, "CH3 FrontLeftWoofer: the same speaker position as CH10"},
    };
    // The shared-position case moves slot 9 onto slot 2's code and expects the warning on slot 2,
    // naming CH10 as the other channel.
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Values v = safeTune();
        c.change(v);
        const std::vector<CheckWarning> warnings = checkSpeakers(v, Language::English);
        ASSERT_EQ(warnings.size(), 1u)
            << (warnings.empty() ? "" : warnings[1 % warnings.size()].text);
        EXPECT_EQ(warnings[0].kind, c.kind);
        EXPECT_EQ(warnings[0].slot, c.slot);
        // rfind from position 0 matches only at the start, so this is a prefix test; the boost
        // case stops at "peaks at" because the frequency and gain follow.
        EXPECT_EQ(warnings[0].text.rfind(c.text, 0), 0u) << warnings[0].text;
    }
}

TEST(SpeakerCheck, ABoostNamesItsPeak) {
    Values v = safeTune();
    setEntry(v, 2, bandEntry(10, BandField::Gain), encodeGain(8));
    const auto warnings = checkSpeakers(v, Language::English);
    ASSERT_EQ(warnings.size(), 1u);
    const double bandHz = decodeFrequency(
        v[static_cast<std::size_t>(CHANNEL_REGISTER_MAP[2][bandEntry(10, BandField::Frequency)])]);
    // The reported peak must lie within 1% of the band's decoded centre frequency, and its level
    // within 0.05 dB of the 8 dB set.
    EXPECT_NEAR(warnings[0].frequencyHz, bandHz, bandHz * 0.01);
    EXPECT_NEAR(warnings[0].gainDb, 8, 0.05);
}

}  // namespace
}  // namespace tq370::tuning

/*
 * Tests the helpers behind the device's mode list. They turn a reported mode into a list item and
 * a command word, check and pad typed mode names, trim names for display, and map noise-gate
 * values to positions in a step table.
 */
#include "params/device_modes.h"

#include <gtest/gtest.h>

namespace tq370 {
namespace {

TEST(DeviceModes, TheCurrentModeSelectsItsListItemAndTheCommandWordFollows) {
    struct Case {
        int currentMode;
        std::optional<int> item;
        int recallWord;
    };
    // Mode n selects item n − 1 up to mode 8, and mode 0 is treated like mode 1. The command word
    // has the command in its high byte and the item + 1 in its low byte, or 0 when there is no
    // item: recall 0x06 with item 7 gives 0x0608.
    const Case cases[] = {
        {0, 0, 0x0601},             // nothing reported yet: the first item
        {1, 0, 0x0601},             //
        {8, 7, 0x0608},             // the last item
        {9, std::nullopt, 0x0600},  // beyond the list: no selection asks for mode 0
        {12, std::nullopt, 0x0600},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modeListItem(c.currentMode), c.item) << c.currentMode;
        EXPECT_EQ(modeCommandWord(MODE_COMMAND_RECALL, c.item), c.recallWord) << c.currentMode;
    }
    EXPECT_EQ(modeCommandWord(MODE_COMMAND_FETCH_NAME, 2), 0x0503);
    EXPECT_EQ(modeCommandWord(MODE_COMMAND_SAVE, 4), 0x0705);
}

TEST(DeviceModes, ANameOfUpTo24PlainCharactersIsPaddedTo25) {
    struct Case {
        const char* what;
        std::u16string typed;
        bool accepted;
    };
    // Allowed codes run from space to 0x80: 0x80 passes, but é (0xE9) and tab do not. Accepted
    // names are padded with spaces to 25.
    const Case cases[] = {
        {"24 characters", std::u16string(24, u'a'), true},
        {"25 characters", std::u16string(25, u'a'), false},
        {"empty", u"", true},
        {"only spaces", u"   ", true},
        {"code 128 still allowed", u"a\u0080", true},
        {"accented letter", u"Caf\u00e9", false},
        {"Chinese", u"\u6a21\u5f0f", false},
        {"control character", u"a\tb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto name = acceptedModeName(c.typed);
        ASSERT_EQ(name.has_value(), c.accepted);
        if (!name) continue;
        EXPECT_EQ(name->size(), 25u);
        EXPECT_EQ(name->substr(0, c.typed.size()), c.typed);
        EXPECT_EQ(name->find_first_not_of(u' ', c.typed.size()), std::u16string::npos);
    }
}

TEST(DeviceModes, TheShownNameDropsTrailingBlanksOfItsFirst20Characters) {
    struct Case {
        std::u16string buffer;
        std::u16string shown;
    };
    // Trailing blanks and NULs are trimmed only within the first 20 characters, and the first
    // character is always kept. When character 20 is blank, the trim stops inside those 20 and the
    // last five are dropped; otherwise all 25 are shown.
    const Case cases[] = {
        {u"Stage               \0\0\0\0\0", u"Stage"},
        {std::u16string(u"Club\0\0\0", 7), u"Club"},
        {u"                    \0\0\0\0\0", u" "},  // the first character stays
        // Beyond the first 20 nothing is trimmed; a blank at 20 cuts the rest off.
        {u"ABCDEFGHIJKLMNOPQRSTUVWXY", u"ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {u"ABCDEFGHIJKLMNOPQRS UVWXY", u"ABCDEFGHIJKLMNOPQRS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownModeName(c.buffer), c.shown);
    }
}

TEST(DeviceModes, TheNoiseGateSpinStepsThroughItsTable) {
    // The position is the index of the first table value at or above the given value. Position 10
    // holds 13, so both 12 and 13 map there, and anything above the top value 327 has no position.
    EXPECT_EQ(noiseGatePosition(12), 10) << "value 13 is the first at least 12";
    EXPECT_EQ(noiseGatePosition(13), 10);
    EXPECT_EQ(noiseGatePosition(0), 0);
    EXPECT_EQ(noiseGatePosition(327), 20);
    EXPECT_EQ(noiseGatePosition(328), std::nullopt) << "the spin keeps its position";

    struct Case {
        int position, delta, written;
    };
    // A step writes the neighbouring table value: from position 10 that is 14 going up and 11
    // going down. At the bottom a step down writes 0, and steps up from 19 and from 20 both write
    // 327.
    const Case cases[] = {
        {10, +1, 14},  {10, -1, 11},  {10, 0, 13},
        {0, -1, 0},    {20, +1, 327},  // the entry after the top has the top's value
        {19, +1, 327},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noiseGateValueAfterStep(c.position, c.delta), c.written)
            << c.position << " " << c.delta;
    }
}

}  // namespace
}  // namespace tq370

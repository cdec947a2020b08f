/*
 * Holds, for each of the 25 speaker position codes, its label pieces and the codes it conflicts
 * with. speakerPositionLabel joins the pieces' text in a language. speakerDriver reads the driver
 * kind from the same pieces, so LABELS is the one place where a code's meaning is defined.
 * availablePositions uses CONFLICTS to work out which codes a slot may still choose, given what
 * the other slots hold.
 */
#include "params/speaker_position.h"

#include <initializer_list>

#include "text/string_table.h"
#include "text/text_ids.h"

namespace tq370 {
namespace {

// The label of each code is its pieces from the string table, joined.
struct Label {
    // Unset trailing entries are zero-initialised, so a label with fewer pieces, such as a center
    // or subwoofer one, ends with NONE.
    int pieces[3];  // entries; 0 ends the list
};

constexpr int NONE = 0;
// The array index is the code, so the order here must match the numbering in CONFLICTS.
constexpr Label LABELS[SPEAKER_POSITION_COUNT] = {
    {{TXT_POSITION_EMPTY}},
    {{TXT_POSITION_FRONT, TXT_SIDE_LEFT, TXT_DRIVER_TWEETER}},
    {{TXT_POSITION_FRONT, TXT_SIDE_LEFT, TXT_DRIVER_MIDRANGE}},
    {{TXT_POSITION_FRONT, TXT_SIDE_LEFT, TXT_DRIVER_WOOFER}},
    {{TXT_POSITION_FRONT, TXT_SIDE_LEFT, TXT_DRIVER_MIDRANGE_TWEETER}},
    {{TXT_POSITION_FRONT, TXT_SIDE_LEFT, TXT_DRIVER_MIDRANGE_WOOFER}},
    {{TXT_POSITION_FRONT, TXT_SIDE_LEFT, TXT_DRIVER_FULL}},
    {{TXT_POSITION_FRONT, TXT_SIDE_RIGHT, TXT_DRIVER_TWEETER}},
    {{TXT_POSITION_FRONT, TXT_SIDE_RIGHT, TXT_DRIVER_MIDRANGE}},
    {{TXT_POSITION_FRONT, TXT_SIDE_RIGHT, TXT_DRIVER_WOOFER}},
    {{TXT_POSITION_FRONT, TXT_SIDE_RIGHT, TXT_DRIVER_MIDRANGE_TWEETER}},
    {{TXT_POSITION_FRONT, TXT_SIDE_RIGHT, TXT_DRIVER_MIDRANGE_WOOFER}},
    {{TXT_POSITION_FRONT, TXT_SIDE_RIGHT, TXT_DRIVER_FULL}},
    {{TXT_POSITION_REAR, TXT_SIDE_LEFT, TXT_DRIVER_TWEETER}},
    {{TXT_POSITION_REAR, TXT_SIDE_LEFT, TXT_DRIVER_WOOFER}},
    {{TXT_POSITION_REAR, TXT_SIDE_LEFT, TXT_DRIVER_FULL}},
    {{TXT_POSITION_REAR, TXT_SIDE_RIGHT, TXT_DRIVER_TWEETER}},
    {{TXT_POSITION_REAR, TXT_SIDE_RIGHT, TXT_DRIVER_WOOFER}},
    {{TXT_POSITION_REAR, TXT_SIDE_RIGHT, TXT_DRIVER_FULL}},
    {{TXT_POSITION_CENTER, TXT_DRIVER_TWEETER}},
    {{TXT_POSITION_CENTER, TXT_DRIVER_WOOFER}},
    {{TXT_POSITION_CENTER, TXT_DRIVER_FULL}},
    {{TXT_POSITION_LEFT_SUBWOOFER}},
    {{TXT_POSITION_RIGHT_SUBWOOFER}},
    {{TXT_POSITION_SUBWOOFER}},
};

// Codes that a taken code makes unavailable besides itself.
const std::initializer_list<int> CONFLICTS[SPEAKER_POSITION_COUNT] = {
    {},                                                                           // 0
    {4, 6},   {4, 5, 6},    {5, 6},   {1, 2, 6},  {2, 3, 6},  {1, 2, 3, 4, 5},    // 1-6
    {10, 12}, {10, 11, 12}, {11, 12}, {7, 8, 12}, {8, 9, 12}, {7, 8, 9, 10, 11},  // 7-12
    {15},     {15},         {13, 14},                                             // 13-15
    {18},     {18},         {16, 17},                                             // 16-18
    {21},     {21},         {19, 20},                                             // 19-21
    {24},     {24},         {22, 23},                                             // 22-24
};

}  // namespace

std::optional<std::string> speakerPositionLabel(int code, Language language) {
    // An out-of-range code and a language that languageFromIndex does not accept both give
    // nullopt.
    if (code < 0 || code >= SPEAKER_POSITION_COUNT) return std::nullopt;
    if (!languageFromIndex(static_cast<int>(language))) return std::nullopt;
    std::string label;
    // Pieces are appended with no separator between them.
    for (int piece : LABELS[code].pieces) {
        if (piece != NONE) label += text(piece, language);
    }
    return label;
}

SpeakerDriver speakerDriver(int code) {
    // Code 0, the empty position, names no driver.
    if (code < 1 || code >= SPEAKER_POSITION_COUNT) return SpeakerDriver::None;
    // The first driver or subwoofer piece decides; position and side pieces fall through to the
    // default. Code 19 (center, tweeter) gives Tweeter.
    for (int piece : LABELS[code].pieces) {
        switch (piece) {
            case TXT_DRIVER_TWEETER:
                return SpeakerDriver::Tweeter;
            case TXT_DRIVER_MIDRANGE:
                return SpeakerDriver::Midrange;
            case TXT_DRIVER_WOOFER:
                return SpeakerDriver::Woofer;
            case TXT_DRIVER_MIDRANGE_TWEETER:
                return SpeakerDriver::MidrangeTweeter;
            case TXT_DRIVER_MIDRANGE_WOOFER:
                return SpeakerDriver::MidrangeWoofer;
            case TXT_DRIVER_FULL:
                return SpeakerDriver::FullRange;
            case TXT_POSITION_LEFT_SUBWOOFER:
            case TXT_POSITION_RIGHT_SUBWOOFER:
            case TXT_POSITION_SUBWOOFER:
                return SpeakerDriver::Subwoofer;
            default:
                break;
        }
    }
    return SpeakerDriver::None;
}

PositionAvailability availablePositions(int slot, std::span<const int> positions) {
    PositionAvailability available{};
    available.fill(true);
    for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
        const int taken = positions[static_cast<std::size_t>(i)];
        // The slot's own entry is skipped so that its current code stays selectable. Codes outside
        // 1..24, including 0, take nothing.
        if (i == slot || taken < 1 || taken >= SPEAKER_POSITION_COUNT) continue;
        available[static_cast<std::size_t>(taken)] = false;
        // A full-range code blocks every driver on its side: a slot holding 6 (front left full)
        // also removes 1..5.
        for (int code : CONFLICTS[taken]) available[static_cast<std::size_t>(code)] = false;
    }
    // Code 0 is forced on whatever the loop marked, so a slot can always be emptied.
    available[POSITION_EMPTY] = true;
    return available;
}

}  // namespace tq370

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "params/register_numbers.h"

// The processor's modes as the mode page offers them (the list, the command word, the name
// a user may give) and the noise gate's spin steps.
namespace tq370 {

// The mode list offers modes 1..MODE_LIST_COUNT, item i naming mode i + 1.
constexpr int MODE_LIST_COUNT = 8;
inline constexpr std::string_view MODE_LIST_FORMAT = "%d-USER";

// The list item the current mode (REG_MODE_CURRENT) selects: mode m is item m - 1, and 0
// (no mode reported yet) selects item 0. A mode beyond the list selects nothing (nullopt).
std::optional<int> modeListItem(int currentMode);

// The REG_MODE_COMMAND word for an action (MODE_COMMAND_FETCH_NAME, _RECALL, _SAVE) on list
// item `item`; no selection asks for mode 0.
int modeCommandWord(int action, std::optional<int> item);
// The mode a list selection names: item + 1, or 0 without a selection.
int modeOfItem(std::optional<int> item);

// A name typed for a mode: it may hold at most MODE_NAME_LENGTH - 1 characters, each with
// a code from 32 to 128. nullopt when it does not qualify; otherwise the name padded with
// spaces to MODE_NAME_LENGTH characters (of which the save sends the first MODE_NAME_SENT).
std::optional<std::u16string> acceptedModeName(std::u16string_view typed);

// The name box's text for the mode name buffer (MODE_NAME_LENGTH characters, zeros
// included): characters with codes up to 32 at the end of the first MODE_NAME_SENT are
// dropped, the first character always kept; the text ends at the first zero.
std::u16string shownModeName(std::u16string_view buffer);

// The noise-gate spin (REG_NOISE_GATE): positions 0..NOISE_GATE_TOP_POSITION index the
// step table. The table runs on past the spin's top, so a step up from the top writes
// the entry after it.
constexpr int NOISE_GATE_TOP_POSITION = 20;
inline constexpr std::array<int, 24> NOISE_GATE_STEPS = {
    0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 16, 18, 23, 29, 41, 65, 103, 184, 327, 327, 327, 388};

// The spin position for a register value: the first position whose step is at least the
// value; nullopt (the spin keeps its position) when the value exceeds every step.
std::optional<int> noiseGatePosition(int value);
// The register value after a step of delta (+1, -1 or 0) from the shown position: 0 below
// the first position, else the step at the new position.
int noiseGateValueAfterStep(int shownPosition, int delta);

}  // namespace tq370

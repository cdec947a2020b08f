/*
 * Converts between the processor's mode numbers and the mode list's items, and builds the mode
 * command word. It checks and pads user-typed mode names and trims stored names for display. It
 * also maps noise-gate register values to spin positions and back through the NOISE_GATE_STEPS
 * table.
 */
#include "params/device_modes.h"

#include <algorithm>

namespace tq370 {
namespace {

constexpr char16_t LOWEST_NAME_CODE = 32;
constexpr char16_t HIGHEST_NAME_CODE = 128;
constexpr std::size_t TYPED_NAME_MAX = MODE_NAME_LENGTH - 1;  // the buffer keeps a zero

}  // namespace

std::optional<int> modeListItem(int currentMode) {
    // Mode 0 and mode 1 both select item 0.
    if (currentMode == 0) return 0;
    if (currentMode >= 1 && currentMode <= MODE_LIST_COUNT) return currentMode - 1;
    return std::nullopt;
}

int modeOfItem(std::optional<int> item) {
    return item ? *item + 1 : 0;
}

int modeCommandWord(int action, std::optional<int> item) {
    // The action goes above the low byte and the mode below it; for example, action 2 on item 3
    // gives 2 * 256 + 4 = 516.
    return (action << 8) + modeOfItem(item);
}

std::optional<std::u16string> acceptedModeName(std::u16string_view typed) {
    // A name that is too long or holds any code outside 32..128 is refused whole, with no
    // trimming.
    if (typed.size() > TYPED_NAME_MAX) return std::nullopt;
    const bool plain = std::all_of(typed.begin(), typed.end(), [](char16_t c) {
        return c >= LOWEST_NAME_CODE && c <= HIGHEST_NAME_CODE;
    });
    if (!plain) return std::nullopt;
    std::u16string name(typed);
    name.resize(MODE_NAME_LENGTH, u' ');
    return name;
}

std::u16string shownModeName(std::u16string_view buffer) {
    std::u16string name(buffer.substr(0, MODE_NAME_LENGTH));
    const std::size_t trimmedPart = std::min<std::size_t>(name.size(), MODE_NAME_SENT);
    // Walks back from the last of the first MODE_NAME_SENT characters, zeroing spaces and control
    // codes until a higher code appears. pos-- > 1 stops before index 0, so "AB  " becomes "AB"
    // and a lone " " stays.
    for (std::size_t pos = trimmedPart; pos-- > 1 && name[pos] <= LOWEST_NAME_CODE;) {
        name[pos] = 0;
    }
    const std::size_t end = name.find(char16_t{0});
    if (end != std::u16string::npos) name.resize(end);
    return name;
}

std::optional<int> noiseGatePosition(int value) {
    for (int position = 0; position <= NOISE_GATE_TOP_POSITION; ++position) {
        // The steps never fall, so the first step at least the value is the nearest one not below
        // it. For example, 12 gives position 10 (step 13), 327 gives 20, and 328 gives nullopt.
        if (NOISE_GATE_STEPS[static_cast<std::size_t>(position)] >= value) return position;
    }
    return std::nullopt;
}

int noiseGateValueAfterStep(int shownPosition, int delta) {
    const int position = shownPosition + delta;
    // A position past the table is held at its last entry; for example, position 20 with delta +1
    // reads entry 21, which is 327.
    if (position < 0) return 0;
    const int last = static_cast<int>(NOISE_GATE_STEPS.size()) - 1;
    return NOISE_GATE_STEPS[static_cast<std::size_t>(std::min(position, last))];
}

}  // namespace tq370

#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "tuning/register_write.h"

// Undo and redo of the user's edits. The window records every register its user writes
// (with the value it held before) into the open step; a step is one gesture: a typed
// value, a whole drag, a click that resets a channel. Undo hands back the writes that
// restore the registers as they were before the newest step, so linked channels and the
// display follow as they did for the edit itself.
namespace tq370::tuning {

class EditHistory {
public:
    static constexpr std::size_t DEFAULT_DEPTH = 500;

    explicit EditHistory(std::size_t depth = DEFAULT_DEPTH);

    // A user's write of reg from before to after, into the open step (opened by this
    // call when none is). A new edit drops whatever could be redone.
    void record(int reg, std::int32_t before, std::int32_t after);
    // Ends the open step; the next record starts another. A step whose registers all
    // came back to their values before it is dropped.
    void closeStep();
    bool stepOpen() const { return open_.has_value(); }

    bool canUndo() const { return !undo_.empty() || stepOpen(); }
    bool canRedo() const { return !redo_.empty() && !stepOpen(); }
    std::size_t undoSteps() const { return undo_.size() + (stepOpen() ? 1 : 0); }
    std::size_t redoSteps() const { return redo_.size(); }

    // Closes the open step, then returns the writes that take back the newest step (each
    // register to its value before it, in the reverse order of the edit) and moves the
    // step to the redo list. Empty when there is nothing to undo.
    std::vector<RegisterWrite> undo();
    // The writes that make the newest undone step again; empty when there is none.
    std::vector<RegisterWrite> redo();

    // A value the processor reported for reg. When it is not what the history expects
    // the register to hold, the processor changed it and the history is cleared: taking
    // back an older edit would silently overwrite the processor's value. Registers no
    // step touched are not checked (a recall or an upload clears the history itself).
    void deviceReported(int reg, std::int32_t value);
    void clear();

private:
    struct Change {
        int reg;
        std::int32_t before;
        std::int32_t after;
    };
    using Step = std::vector<Change>;

    // The value reg should hold now, by the steps; nullopt when none touched it.
    std::optional<std::int32_t> expectedValue(int reg) const;

    std::size_t depth_;
    std::optional<Step> open_;
    std::deque<Step> undo_;   // oldest first
    std::vector<Step> redo_;  // the most recently undone last
};

}  // namespace tq370::tuning

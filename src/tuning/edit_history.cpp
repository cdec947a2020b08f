/*
 * Records register edits as steps of (register, before, after) changes. record collects changes
 * into the open step. closeStep drops unchanged entries and pushes the step onto a depth-limited
 * undo deque. undo and redo move steps between the two lists and return the writes to apply.
 * expectedValue reads the steps to know what each touched register should hold, and deviceReported
 * clears everything when the processor disagrees.
 */
#include "tuning/edit_history.h"

#include <algorithm>

namespace tq370::tuning {

// A depth of 0 is raised to 1, so at least one step is always kept.
EditHistory::EditHistory(std::size_t depth) : depth_(std::max<std::size_t>(depth, 1)) {}

void EditHistory::record(int reg, std::int32_t before, std::int32_t after) {
    if (!open_) open_.emplace();
    // Any record drops the redo steps, even one that later turns out to change nothing.
    redo_.clear();
    // A register written twice in one step (every move of a drag) keeps its first value
    // as the one to restore.
    auto same =
        std::find_if(open_->begin(), open_->end(), [reg](const Change& c) { return c.reg == reg; });
    // Keeps the first before and the latest after: writes 5→6 and then 6→7 become one change 5→7.
    if (same != open_->end()) {
        same->after = after;
    } else {
        open_->push_back({reg, before, after});
    }
}

void EditHistory::closeStep() {
    if (!open_) return;
    Step step = std::move(*open_);
    open_.reset();
    // A change that returned to its start, such as 5→7→5, is removed; a step left empty is not
    // kept at all.
    std::erase_if(step, [](const Change& c) { return c.before == c.after; });
    if (step.empty()) return;
    undo_.push_back(std::move(step));
    // Past the depth, the oldest step is forgotten.
    if (undo_.size() > depth_) undo_.pop_front();
}

std::vector<RegisterWrite> EditHistory::undo() {
    closeStep();
    if (undo_.empty()) return {};
    Step step = std::move(undo_.back());
    undo_.pop_back();
    std::vector<RegisterWrite> writes;
    for (auto c = step.rbegin(); c != step.rend(); ++c) writes.push_back({c->reg, c->before});
    redo_.push_back(std::move(step));
    return writes;
}

std::vector<RegisterWrite> EditHistory::redo() {
    if (stepOpen() || redo_.empty()) return {};
    Step step = std::move(redo_.back());
    redo_.pop_back();
    std::vector<RegisterWrite> writes;
    for (const Change& c : step) writes.push_back({c.reg, c.after});
    undo_.push_back(std::move(step));
    return writes;
}

std::optional<std::int32_t> EditHistory::expectedValue(int reg) const {
    auto find = [reg](const Step& step) {
        return std::find_if(step.begin(), step.end(),
                            [reg](const Change& c) { return c.reg == reg; });
    };
    if (open_) {
        if (auto c = find(*open_); c != open_->end()) return c->after;
    }
    // The open step is checked first, then the undo steps newest first, so the latest after
    // recorded for reg wins.
    for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) {
        if (auto c = find(*step); c != step->end()) return c->after;
    }
    // Undone steps: the one undone last is the oldest of them, and the register holds
    // what it held before that one.
    for (auto step = redo_.rbegin(); step != redo_.rend(); ++step) {
        if (auto c = find(*step); c != step->end()) return c->before;
    }
    return std::nullopt;
}

void EditHistory::deviceReported(int reg, std::int32_t value) {
    const auto expected = expectedValue(reg);
    if (expected && *expected != value) clear();
}

void EditHistory::clear() {
    open_.reset();
    undo_.clear();
    redo_.clear();
}

}  // namespace tq370::tuning

#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "params/register_access.h"
#include "params/register_numbers.h"
#include "tuning/edit_history.h"

namespace tq370::tuning {

// The registers as the user edits them: every write goes on to the table and into the
// open step of the history, with the value it replaces; afterWrite (if any) runs after
// each. Writes that are not the user's (an undo, a switch between tunes) go to the table
// directly. UI thread only.
class RecordedRegisters final : public RegisterAccess {
public:
    RecordedRegisters(RegisterAccess& table, EditHistory& history,
                      std::function<void()> afterWrite = {})
        : table_(table), history_(history), afterWrite_(std::move(afterWrite)) {}

    std::int32_t getRegister(int reg) const override { return table_.getRegister(reg); }
    void setRegister(int reg, std::int32_t value) override {
        if (!isRegister(reg)) return;
        history_.record(reg, table_.getRegister(reg), value);
        table_.setRegister(reg, value);
        if (afterWrite_) afterWrite_();
    }

private:
    RegisterAccess& table_;
    EditHistory& history_;
    std::function<void()> afterWrite_;
};

}  // namespace tq370::tuning

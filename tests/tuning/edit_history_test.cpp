/*
 * Tests EditHistory along the path the window uses. Edits go through writeParam to a
 * RecordedRegisters built over a test RegisterArray and the history, and closeStep ends each step.
 * undo and redo return register writes, which the fixture must apply itself. Full snapshots of the
 * registers before and after each step show whether undo and redo restore exactly, including
 * registers copied to a linked channel. Further tests cover a new edit dropping the redo, a step
 * that ends where it began, values reported by the processor, and the depth limit.
 */
#include "tuning/edit_history.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "params/channel_links.h"
#include "params/param_encoding.h"
#include "params/param_item.h"
#include "params/write_path.h"
#include "support/register_array.h"
#include "tuning/recorded_registers.h"

namespace tq370::tuning {
namespace {

using Snapshot = std::array<std::int32_t, REGISTER_COUNT>;

struct HistoryFixture : ::testing::Test {
    // The table starts from defaults, so the first snapshot is a known state.
    HistoryFixture() { table.loadDefaults(); }

    Snapshot snapshot() const {
        Snapshot s{};
        for (int reg = 0; reg < REGISTER_COUNT; ++reg)
            s[static_cast<std::size_t>(reg)] = table.getRegister(reg);
        return s;
    }
    // What the window does with an undo's or a redo's writes.
    void apply(const std::vector<RegisterWrite>& writes) {
        // undo and redo only return writes; the registers change only when they are applied here.
        for (const RegisterWrite& w : writes) table.setRegister(w.reg, w.value);
    }
    void edit(int sender, int item, int value) { writeParam(user, links, sender, item, value); }

    test::RegisterArray table;
    EditHistory history;
    // Declared after table and history because it is built from both, and members are initialised
    // in declaration order.
    RecordedRegisters user{table, history};
    ChannelLinks links;
};

struct Step {
    const char* name;
    std::function<void(HistoryFixture&)> edit;
};

// Each step as the window makes it, then every step taken back and made again: each undo
// must give exactly the registers before its step, each redo those after it.
TEST_F(HistoryFixture, EachStepIsUndoneAndRedoneExactly) {
    // Sender eq + 0 is the first channel and eq + 1 the second.
    const int eq = CHANNEL_SENDER_BASE;
    const Step steps[] = {
        {"a typed gain", [&](auto& f) { f.edit(eq + 0, ITEM_BAND_GAIN + 4, encodeGain(-3)); }},
        {"a drag: many moves of one band",
         [&](auto& f) {
             // Twelve moves make 24 writes to two registers within one step. A single undo must
             // bring both back to their values before the drag.
             for (int i = 1; i <= 12; ++i) {
                 f.edit(eq + 0, ITEM_BAND_FREQUENCY + 17, encodeFrequency(1000 + 10 * i));
                 f.edit(eq + 0, ITEM_BAND_GAIN + 17, encodeGain(0.5 * i));
             }
         }},
        {"a mute on a strip", [&](auto& f) { f.edit(2, STRIP_ITEM_MUTE, 1); }},
        {"a reset of the bands",
         [&](auto& f) {
             for (int band = 0; band < 31; ++band)
                 f.edit(eq + 0, ITEM_BAND_GAIN + band, encodeGain(0));
         }},
        {"an edit on a linked pair",
         [&](auto& f) {
             // Group 1 joins the first two channels, so the volume set on the second is also
             // written to the first, and the step must hold both.
             f.links.jointGroup = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
             f.edit(eq + 1, ITEM_VOLUME, encodeChannelVolume(-12, true));
         }},
    };
    std::vector<Snapshot> states{snapshot()};
    for (const Step& step : steps) {
        step.edit(*this);
        history.closeStep();
        states.push_back(snapshot());
        // A step that changed nothing would leave no step, and the count check after the loop
        // would fail.
        ASSERT_NE(states.back(), states[states.size() - 2]) << step.name << " changed nothing";
    }
    ASSERT_EQ(history.undoSteps(), std::size(steps));
    // Counts down with an unsigned index: i-- > 0 visits 4, 3, 2, 1 and 0. Undoing step i must
    // give states[i], the snapshot taken before that step.
    for (std::size_t i = std::size(steps); i-- > 0;) {
        apply(history.undo());
        EXPECT_EQ(snapshot(), states[i]) << "undo of " << steps[i].name;
    }
    EXPECT_FALSE(history.canUndo());
    // Undo on an empty history gives no writes.
    EXPECT_TRUE(history.undo().empty());
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        apply(history.redo());
        EXPECT_EQ(snapshot(), states[i + 1]) << "redo of " << steps[i].name;
    }
    EXPECT_FALSE(history.canRedo());
}

TEST_F(HistoryFixture, TheLinkedPartnerIsRestoredWithTheChannel) {
    links.jointGroup = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Snapshot before = snapshot();
    edit(CHANNEL_SENDER_BASE + 0, ITEM_BAND_GAIN + 9, encodeGain(4));
    history.closeStep();
    const int band9 = CHANNEL_REGISTER_MAP[1][bandEntry(9, BandField::Gain)];
    ASSERT_EQ(table.getRegister(band9), encodeGain(4));  // copied onto CH2
    apply(history.undo());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(HistoryFixture, ANewEditDropsTheRedoAndAnEmptyStepIsNoStep) {
    edit(0, STRIP_ITEM_MUTE, 1);
    history.closeStep();
    // Mute goes 1, 0, 1, so the second step ends as it began and must not be counted.
    edit(0, STRIP_ITEM_MUTE, 0);
    edit(0, STRIP_ITEM_MUTE, 1);
    history.closeStep();  // back where it started: nothing to take back
    EXPECT_EQ(history.undoSteps(), 1u);
    apply(history.undo());
    EXPECT_TRUE(history.canRedo());
    // A new edit drops the redo even before its step is closed.
    edit(1, STRIP_ITEM_MUTE, 1);
    EXPECT_FALSE(history.canRedo());
}

TEST_F(HistoryFixture, WhatTheProcessorChangesClearsWhatCouldBeTakenBack) {
    const int reg = CHANNEL_REGISTER_MAP[0][bandEntry(4, BandField::Gain)];
    edit(CHANNEL_SENDER_BASE, ITEM_BAND_GAIN + 4, encodeGain(2));
    history.closeStep();
    edit(CHANNEL_SENDER_BASE, ITEM_BAND_GAIN + 4, encodeGain(5));
    history.closeStep();
    apply(history.undo());
    // The processor confirming what the registers hold changes nothing...
    history.deviceReported(reg, encodeGain(2));
    history.deviceReported(1884, 0);  // a register no step touched
    EXPECT_TRUE(history.canRedo());
    EXPECT_TRUE(history.canUndo());
    // ...another value of a register the steps wrote clears them.
    history.deviceReported(reg, encodeGain(-6));
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.canUndo());
}

TEST(EditHistory, KeepsItsDepthOfSteps) {
    // With a depth of 200, 250 steps each take register 400 from i - 1 to i. Steps 1 to 50 fall
    // off, so the oldest kept step is step 51, and its undo writes 50.
    EditHistory history(200);
    for (int i = 1; i <= 250; ++i) {
        history.record(400, i - 1, i);
        history.closeStep();
    }
    EXPECT_EQ(history.undoSteps(), 200u);
    std::vector<RegisterWrite> last;
    while (history.canUndo()) last = history.undo();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].value, 50);  // the oldest kept step took 50 to 51
}

}  // namespace
}  // namespace tq370::tuning

/*
 * Exercises the routing dialog over the main window without a link. Each grid cell's level box,
 * slider and on button read and write one routing register. Inputs 11 and 12 have no cell, the
 * grid scales with its size, and Mix Set opens the dialog modally. Cells are addressed through
 * RoutingGrid::cellOf, and register effects are read from the fixture's register set, where a
 * write stays pending until it is acknowledged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/routing_dialog.h"
#include "app/routing_grid.h"
#include "controls/slider_geometry.h"
#include "eq_fixture.h"
#include "ui/ui_harness.h"
#include "window_actions.h"

namespace tq370::test {
namespace {

// The main window with nothing written yet, as EqFixture leaves it.
class RoutingDialogTest : public EqFixture {
protected:
    // The register behind a cell is REG_ROUTING_FIRST plus the cell number.
    int routing(int cell) { return registers().getRegister(REG_ROUTING_FIRST + cell); }
    // Drags the cell's slider thumb to the place of value.
    static void dragSliderTo(ImageSlider& slider, int value) {
        // The position is computed for the slider's range of 0 to 100. Rounding up keeps the drop
        // point from landing left of the value when the position falls between pixels.
        const double x = valueToPosition(slider.geometry(), value, 0, 100);
        const QPoint from = slider.currentThumbRect().center();
        drag(slider, from, QPoint(static_cast<int>(std::ceil(x)), from.y()));
    }
};

TEST_F(RoutingDialogTest, ACellShowsItsRegisterAndWritesEveryChange) {
    const int cell = RoutingGrid::cellOf(0, 1);  // output 1, input 1: register 32
    ASSERT_EQ(cell, 2);
    // 0x6401 means level 100 (0x64) in the high byte and on in the low byte.
    registers().setRegister(32, 0x6401);
    // Clearing the link flags makes the pending-write count below measure only what the dialog
    // does.
    registers().clearLinkFlags();
    RoutingDialog dialog(window.get(), registers());
    dialog.show();
    RoutingGrid& grid = dialog.grid();
    ValueBox& box = *grid.levelBox(cell);
    ImageSlider& slider = *grid.levelSlider(cell);
    ImageButton& on = *grid.onButton(cell);
    EXPECT_EQ(box.text(), "100");
    EXPECT_EQ(slider.sliderValue(), 100);
    EXPECT_EQ(on.buttonCheck(), ImageButton::TOGGLE_ON);
    EXPECT_EQ(pendingWrites(), 0) << "opening writes nothing";

    dragSliderTo(slider, 40);
    // 40 is 0x28 in the high byte, and the on bit in the low byte is kept.
    EXPECT_EQ(routing(cell), 0x2801);
    EXPECT_TRUE(registers().isWritePending(32));
    EXPECT_EQ(box.text(), "40");

    typeInto(box, "250");
    // 250 is clamped to 100, so the register returns to 0x6401 and both the box and the slider
    // show 100.
    EXPECT_EQ(routing(cell), 0x6401) << "the box's range stops at 100";
    EXPECT_EQ(box.text(), "100");
    EXPECT_EQ(slider.sliderValue(), 100);

    // The level is set to 40 again and on is then toggled twice: off gives 0x2800 and on again
    // gives 0x2801.
    typeInto(box, "40");
    click(on, on.activeArea().center());
    settle();
    EXPECT_EQ(on.buttonCheck(), ImageButton::TOGGLE_OFF);
    EXPECT_EQ(routing(cell), 0x2800) << "off keeps the level";
    click(on, on.activeArea().center());
    settle();
    EXPECT_EQ(routing(cell), 0x2801);
}

TEST_F(RoutingDialogTest, InputsElevenAndTwelveHaveNoCellAndKeepTheirRegisters) {
    RoutingDialog dialog(window.get(), registers());
    RoutingGrid& grid = dialog.grid();
    int cells = 0;
    // Walks outputs 0 to CHANNEL_COUNT-1 against inputs 1 to INPUT_COUNT; inputs above ROWS have
    // no on button.
    for (int output = 0; output < CHANNEL_COUNT; ++output) {
        for (int input = 1; input <= INPUT_COUNT; ++input) {
            const int cell = RoutingGrid::cellOf(output, input);
            const bool shown = input <= RoutingGrid::ROWS;
            EXPECT_EQ(grid.onButton(cell) != nullptr, shown) << output << " " << input;
            if (!shown) continue;
            ++cells;
            // Every shown cell writes, in turn, only its own register.
            MessageWindow::send(&grid, RoutingGrid::ID_LEVEL_SLIDER, cell, 7);
        }
    }
    // 12 outputs times 10 shown inputs gives 120 cells.
    EXPECT_EQ(cells, 120);
    for (int output = 0; output < CHANNEL_COUNT; ++output) {
        for (int input : {11, 12}) {
            EXPECT_FALSE(registers().isWritePending(routingRegister(output, input)))
                << output << " " << input;
        }
    }
    // There is exactly one pending write per shown cell, and none for inputs 11 or 12.
    EXPECT_EQ(pendingWrites(), 120);
    EXPECT_EQ(grid.inputCaption(9).labelText(), "InputCh10");
    EXPECT_EQ(grid.outputCaption(11).labelText(), "OutCh12");
}

TEST_F(RoutingDialogTest, TheGridFollowsItsSizeAndStaysReadableAtHalfSize) {
    struct Case {
        Language language;
        QSize client;
        QRect button, box, slider;  // of cell 0 (output 1, input 2)
    };
    // At half size the button halves (34×17 becomes 17×8), but the box is 24 wide, more than half
    // of 40, so its text still fits. Both languages give the same geometry.
    const Case cases[] = {
        {Language::English,
         RoutingGrid::CLIENT_SIZE,
         {98, 72, 34, 17},
         {151, 72, 40, 17},
         {98, 94, 96, 21}},
        // The level box keeps room for its text.
        {Language::English,
         RoutingGrid::CLIENT_SIZE / 2,
         {49, 36, 17, 8},
         {75, 36, 24, 10},
         {49, 47, 48, 10}},
        {Language::SimplifiedChinese,
         RoutingGrid::CLIENT_SIZE / 2,
         {49, 36, 17, 8},
         {75, 36, 24, 10},
         {49, 47, 48, 10}},
    };
    for (const Case& c : cases) {
        setCurrentLanguage(c.language);
        RoutingDialog dialog(window.get(), registers());
        dialog.show();
        dialog.resize(c.client);
        settle();
        RoutingGrid& grid = dialog.grid();
        // The trace names the language by its first input caption, followed by the client width.
        SCOPED_TRACE(grid.inputCaption(0).labelText().toStdString() + " " +
                     std::to_string(c.client.width()));
        EXPECT_EQ(grid.size(), c.client);
        EXPECT_EQ(grid.onButton(0)->geometry(), c.button);
        EXPECT_EQ(grid.levelBox(0)->geometry(), c.box);
        EXPECT_EQ(grid.levelSlider(0)->QWidget::geometry(), c.slider);
        // Every input caption is whole: inside the dialog, left of the cells.
        const int cellsLeft = grid.onButton(RoutingGrid::cellOf(0, 1))->x();
        for (int r = 0; r < RoutingGrid::ROWS; ++r) {
            const StyledLabel& label = grid.inputCaption(r);
            // Moves the caption's rectangle into the grid's coordinates.
            const QRectF text = label.captionRect().translated(label.pos());
            EXPECT_GE(text.left(), 0) << r;
            EXPECT_LE(text.right(), cellsLeft) << r;
        }
    }
}

TEST_F(RoutingDialogTest, MixSetOpensItModallyAndTheStripsShowItsChangesAfterwards) {
    ImageButton& mix = window->windowButton(BUTTON_MIX);
    EXPECT_TRUE(mix.isEnabled());
    // Output 3 takes input 2 from the dialog; its strip shows it once the dialog is closed.
    const int cell = RoutingGrid::cellOf(2, 2);
    ImageButton& stripInput = window->strip(2).button(ChannelStrip::BUTTON_FIRST_INPUT + 1);
    ASSERT_EQ(stripInput.buttonCheck(), ImageButton::TOGGLE_OFF);
    bool stripFollowedWhileOpen = true;
    QString title;
    whenModalOpens([&](QWidget& w) {
        auto& dialog = dynamic_cast<RoutingDialog&>(w);
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.parentWidget(), window.get());
        title = dialog.windowTitle();
        ImageButton& on = *dialog.grid().onButton(cell);
        click(on, on.activeArea().center());
        settle();
        // Recorded while the dialog is still open; the strip must not have updated yet.
        stripFollowedWhileOpen = stripInput.buttonCheck() == ImageButton::TOGGLE_ON;
        // Rejecting the dialog still leaves the cell's write in place.
        dialog.reject();
    });
    click(mix, mix.activeArea().center());
    settle();
    EXPECT_EQ(title, "Mix Set");
    EXPECT_EQ(registers().getRegister(routingRegister(2, 2)), 0x6401);
    EXPECT_FALSE(stripFollowedWhileOpen);
    EXPECT_EQ(stripInput.buttonCheck(), ImageButton::TOGGLE_ON);
}

}  // namespace
}  // namespace tq370::test

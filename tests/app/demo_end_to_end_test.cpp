/*
 * Drives the main window over the simulated processor the way a user would, with clicks, typed
 * values and drags. Checks the register values the simulator receives, and checks that changes the
 * simulator reports show up in the window without being written back. Also covers a
 * pause-and-resume reconnect, and a processor whose replies leave out registers, which must read
 * as an incomplete link.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include <set>

#include "app/pair_link_dialog.h"
#include "demo_fixture.h"
#include "link/frame.h"
#include "params/channel_register_map.h"
#include "params/param_encoding.h"
#include "sim/processor_simulator.h"
#include "text/program_texts.h"
#include "ui/ui_harness.h"
#include "window_actions.h"

namespace tq370::test {
namespace {

// Connecting and showing the read-back must write nothing except the host-link register.
TEST_F(DemoEndToEnd, ConnectingAndShowingWriteNoRegister) {
    EXPECT_EQ(linkCaption(), "Successful");
    EXPECT_EQ(window->titleLabel().labelText(), "TQ370-COM");
    EXPECT_EQ(window->windowTitle(), "TQ370-COM Demo");
    settle();
    for (int reg = 0; reg < REGISTER_COUNT; ++reg) {
        if (reg == REG_HOST_LINK) continue;  // the engine's own keep-alive
        EXPECT_EQ(sim().writesReceived(reg), 0) << reg;
    }
    EXPECT_EQ(pendingWrites(), 0);
}

TEST_F(DemoEndToEnd, AClickOnAMuteReachesTheProcessor) {
    ImageButton& mute = window->strip(4).button(ChannelStrip::BUTTON_MUTE);
    click(mute, mute.rect().center());
    // First the value arrives, then the pending flag clears once the write is acknowledged.
    EXPECT_TRUE(waitFor([&] { return sim().registerValue(REG_CHANNEL_MUTE + 4) == 1; }));
    EXPECT_TRUE(waitFor([&] { return !registers().isWritePending(REG_CHANNEL_MUTE + 4); }))
        << "acknowledged";
}

TEST_F(DemoEndToEnd, ATypedMasterVolumeReachesTheProcessor) {
    ValueBox& box = window->masterBox();
    focus(box);
    box.editField().selectAll();
    typeText(box.editField(), "-12");
    key(box.editField(), Qt::Key_Return);
    // −12 dB reaches the processor as the raw value 588, and the slider follows the typed value.
    EXPECT_TRUE(waitFor([&] { return sim().registerValue(REG_MASTER_VOLUME) == 588; }));
    EXPECT_EQ(window->masterSlider().sliderValue(), -12);
}

TEST_F(DemoEndToEnd, AChangeAtTheProcessorShowsInItsStrip) {
    sim().reportRegisterChange(REG_CHANNEL_MUTE + 2, 1);
    sim().reportRegisterChange(REG_SPEAKER_POSITION + 2, 24);
    ChannelStrip& strip = window->strip(2);
    EXPECT_TRUE(waitFor([&] {
        return strip.button(ChannelStrip::BUTTON_MUTE).buttonCheck() == ImageButton::TOGGLE_ON &&
               strip.button(ChannelStrip::BUTTON_POSITION).caption() == "Subwoofer";
    }));
    settle();
    // A count of zero writes shows the reported change was displayed without being echoed back.
    EXPECT_EQ(sim().writesReceived(REG_CHANNEL_MUTE + 2), 0) << "shown, not written back";
}

// The register of one field of one EQ band in a channel slot's map.
int bandRegister(int slot, int band, BandField field) {
    return CHANNEL_REGISTER_MAP[slot][bandEntry(band, field)];
}

TEST_F(DemoEndToEnd, ADragInTheScopeAndATypedGainReachTheProcessor) {
    EqPanel& panel = window->eqPanel();
    response::ResponseScope& scope = panel.scope();
    // The scope numbers bands from FIRST_EQ_BAND, while the panel's boxes and bandRegister use the
    // plain band number.
    const int band = response::FIRST_EQ_BAND + 17;
    const QPoint handle = scope.handleCentre(band);
    drag(scope, handle, handle - QPoint(0, 50));
    const int dragged = encodeGain(scope.curve(0).gainDb[band]);
    // The gains in these tests fit 500 plus ten per dB (−4.5 gives 455, 3 gives 530, −1 gives
    // 490), so a value above 500 means the upward drag gave a boost.
    ASSERT_GT(dragged, 500);
    typeInto(panel.gainBox(3), "-4.5");

    const int gain17 = bandRegister(0, 17, BandField::Gain);
    const int gain3 = bandRegister(0, 3, BandField::Gain);
    EXPECT_TRUE(waitFor([&] {
        return sim().registerValue(gain17) == dragged && sim().registerValue(gain3) == 455;
    }));
    EXPECT_TRUE(waitFor([&] { return !registers().isWritePending(gain3); })) << "acknowledged";
    // A vertical drag changes only the gain; band 17's frequency stays at 1000.
    EXPECT_EQ(sim().registerValue(bandRegister(0, 17, BandField::Frequency)), 1000);
}

TEST_F(DemoEndToEnd, AChangeAtTheProcessorShowsInTheEqPanelAndItsCurve) {
    EqPanel& panel = window->eqPanel();
    // Slot 0's 580 shows as "8.0" in the box and 80 on the slider, while slot 5's 420 shows as −8
    // dB on curve 5.
    sim().reportRegisterChange(bandRegister(0, 20, BandField::Gain), 580);
    sim().reportRegisterChange(bandRegister(5, 20, BandField::Gain), 420);
    sim().reportRegisterChange(REG_CHANNEL_DELAY + 9, 1000);
    EXPECT_TRUE(waitFor([&] {
        return panel.gainBox(20).text() == "8.0" && panel.delayBox(9).text() == "1.000" &&
               panel.scope().curve(5).gainDb[response::FIRST_EQ_BAND + 20] == -8;
    }));
    EXPECT_EQ(panel.gainSlider(20).sliderValue(), 80);
    settle();
    EXPECT_EQ(sim().writesReceived(bandRegister(0, 20, BandField::Gain)), 0) << "not echoed";
}

TEST_F(DemoEndToEnd, LinkingLeftAndRightCopiesToTheProcessor) {
    EqPanel& panel = window->eqPanel();
    typeInto(panel.gainBox(8), "3");
    // The handler is registered before the click that opens the dialog, so the dialog's OK is
    // pressed.
    whenModalOpens([](QWidget& w) { dynamic_cast<PairLinkDialog&>(w).okButton().click(); });
    ImageButton& link = panel.button(eq_panel::BUTTON_LINK_PAIRS);
    click(link, link.activeArea().center());
    // CH2 is CH1's right partner; CH4 is CH3's.
    EXPECT_TRUE(
        waitFor([&] { return sim().registerValue(bandRegister(1, 8, BandField::Gain)) == 530; }));
    // A later edit to CH1 is still copied, so the link stays in force after the first copy.
    typeInto(panel.gainBox(9), "-1");
    EXPECT_TRUE(
        waitFor([&] { return sim().registerValue(bandRegister(1, 9, BandField::Gain)) == 490; }));
}

TEST_F(DemoEndToEnd, PauseThenResumeRunsAFullReconnect) {
    // The bulk-read count taken now lets the resume be proven by a new read.
    const int bulkReads = sim().framesReceived(CMD_SEND_ALL);
    ASSERT_GE(bulkReads, 1);
    ImageButton& status = window->windowButton(BUTTON_LINK);
    click(status, status.activeArea().center());
    settle();
    EXPECT_EQ(linkCaption(), "Suspended");
    EXPECT_TRUE(link->paused());

    click(status, status.activeArea().center());
    ASSERT_TRUE(waitFor([&] { return sim().framesReceived(CMD_SEND_ALL) > bulkReads; }));
    EXPECT_TRUE(waitUntilShown());
    EXPECT_EQ(linkCaption(), "Successful");
}

// A processor that leaves registers out of its replies: the window says how many never
// arrived, names the first of them, and its link button does not claim a good link, in
// whatever language it is shown.
class DemoIncompleteReadBack : public AppFixture {};

// Each case resets window and link and captures stderr from the start, so its message and button
// caption come from a fresh connection.
TEST_F(DemoIncompleteReadBack, IsSaidAndTheLinkButtonDoesNotClaimAGoodLink) {
    struct Case {
        std::set<int> omitted;
        const char* said;
    } cases[] = {
        {{1500, 1892}, "2 registers never arrived (1500, 1892)"},
        {{300, 301, 302, 303, 304, 305, 306},
         "7 registers never arrived (300, 301, 302, 303, 304, ...)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        window.reset();
        link.reset();
        setCurrentLanguage(Language::English);
        SimulatorFaults faults;
        faults.neverReport = c.omitted;
        testing::internal::CaptureStderr();
        makeWindow(true, 0.1, faults);
        ASSERT_TRUE(window->start());
        ImageButton& button = window->windowButton(BUTTON_LINK);
        const bool shown = waitFor([&] { return button.caption() == "Incomplete"; });
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(shown) << button.caption().toStdString();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // find and rfind agree only when the message appears exactly once.
        EXPECT_EQ(said.find("never arrived"), said.rfind("never arrived")) << "said once";
        // The caption follows a language change.
        for (Language language : {Language::SimplifiedChinese, Language::English}) {
            setCurrentLanguage(language);
            sendToWindow(WM_LANGUAGE_CHANGED, 0, 0);
            EXPECT_EQ(button.caption().toStdString(), TEXT_LINK_INCOMPLETE.in(language));
        }
        // Once a read-back brings everything, the button shows a good link again.
        window->showReadBack({ReadBackOutcome::Complete, {}});
        EXPECT_EQ(button.caption(), "Successful");
    }
}

}  // namespace
}  // namespace tq370::test

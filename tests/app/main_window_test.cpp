/*
 * Checks the main window on its own with no link running: layout scaling, showing and focusing
 * without writes, the master volume register and display, the link-status caption across
 * languages, channel selection and pair linking, and message-box button captions. Input arrives as
 * window messages through sendToWindow, or as key and focus events. Register effects are read from
 * the fixture's register set, so each test sees the window's reaction directly or after settle.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "app_fixture.h"
#include "params/channel_register_map.h"
#include "text/program_texts.h"
#include "text/string_table.h"
#include "text/text_ids.h"
#include "ui/ui_harness.h"

namespace tq370::test {
namespace {

// Every test starts from the window's start state, with nothing written and no link.
class MainWindowTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        makeWindow();
        window->showStartState();
        settle();
    }
    QString linkCaption() { return window->windowButton(BUTTON_LINK).caption(); }
};

TEST_F(MainWindowTest, EveryChildFollowsTheWindowSizeWithTruncatedCoordinates) {
    struct Case {
        QSize client;
        double s;
        int strip11Left, strip11Right;
        QRect closeButton;
    };
    // The scale is the smaller of width/1280 and height/728. For 1000×500 this is min(0.78,
    // 0.687), so the height decides and s is 500/728. Each case's expected rectangles are taken at
    // that scale.
    const Case cases[] = {
        {{1280, 728}, 1, 1169, 1275, {1225, 0, 47, 20}},
        {{640, 728}, 0.5, 584, 637, {612, 0, 24, 10}},
        {{1920, 1092}, 1.5, 1753, 1912, {1837, 0, 71, 30}},
        {{1000, 500}, 500.0 / 728, 913, 996, {957, 0, 36, 13}},
    };
    for (const Case& c : cases) {
        window->resize(c.client);
        settle();
        // The client width in each message names the failing case.
        EXPECT_DOUBLE_EQ(window->scale().s, c.s) << c.client.width();
        const QRect strip = window->strip(11).geometry();
        EXPECT_EQ(strip.left(), c.strip11Left) << c.client.width();
        EXPECT_EQ(strip.left() + strip.width(), c.strip11Right) << c.client.width();
        EXPECT_EQ(window->windowButton(BUTTON_CLOSE).geometry(), c.closeButton) << c.client.width();
    }
}

TEST_F(MainWindowTest, StartingAndShowingWriteNoRegister) {
    EXPECT_EQ(pendingWrites(), 0);
    // The master-volume box reports itself when it takes the focus; that is no change.
    focus(window->masterBox());
    settle();
    // Moving the focus away again must not write either.
    window->setFocus();
    settle();
    EXPECT_EQ(pendingWrites(), 0);
}

TEST_F(MainWindowTest, EnterDoesNothing) {
    // Both Return and the keypad Enter are sent; neither may close the window or queue a write.
    key(*window, Qt::Key_Return);
    key(*window, Qt::Key_Enter);
    settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(pendingWrites(), 0);
}

TEST_F(MainWindowTest, TheMasterVolumeControlsWriteRegister176AndFollowIt) {
    // The slider is moved to -20 dB and the register holds 580. In both cases here the register is
    // 600 plus the decibel value.
    sendToWindow(ID_MASTER_SLIDER, 0, -20);
    EXPECT_EQ(registers().getRegister(REG_MASTER_VOLUME), 580);
    EXPECT_EQ(window->masterBox().text(), "-20dB");

    // The write is acknowledged before the device reports a value, as the link would do, so the
    // reported 500 is what the window follows.
    registers().acknowledgeWrite(REG_MASTER_VOLUME, 580);
    registers().storeDeviceValue(REG_MASTER_VOLUME, 500);
    sendToWindow(WM_LINK_NOTIFY, LINK_NOTIFY_REGISTER, REG_MASTER_VOLUME);
    // By the same offset, 500 is -100 dB, below the slider's range; the box shows OFF and the
    // slider shows -60.
    EXPECT_EQ(window->masterBox().text(), "OFF");
    EXPECT_EQ(window->masterSlider().sliderValue(), -60);
}

TEST_F(MainWindowTest, TheLinkStatusKeepsItsStateAcrossALanguageSwitch) {
    struct Case {
        int status;  // -1: pause
        Language language;
        const char* shown;
    };
    // Status 0 is connected, and 1 and 3 are two searching states. Each status is set while
    // English is current and the language is switched afterwards, so the caption must be rebuilt
    // from the kept status.
    const Case cases[] = {
        {0, Language::SimplifiedChinese, "连接成功"},
        {0, Language::English, "Successful"},
        {1, Language::TraditionalChinese, "搜索連接"},
        {3, Language::English, "Search.."},
    };
    for (const Case& c : cases) {
        setCurrentLanguage(Language::English);
        sendToWindow(WM_LINK_NOTIFY, LINK_NOTIFY_STATUS, c.status);
        setCurrentLanguage(c.language);
        sendToWindow(WM_LANGUAGE_CHANGED, 0, 0);
        EXPECT_EQ(linkCaption(), QString::fromUtf8(c.shown)) << c.status;
    }
    // The last case ends in English, so the master label is English too.
    EXPECT_EQ(window->masterLabel().labelText(), "Volume");
}

TEST_F(MainWindowTest, PausingShowsSuspendedInEveryLanguage) {
    sendToWindow(WM_LINK_NOTIFY, LINK_NOTIFY_STATUS, 0);
    // Clicking the link button while connected pauses the link.
    sendToWindow(ID_WINDOW_BUTTON_FIRST + BUTTON_LINK, BUTTON_LINK, BUTTON_LINK);
    EXPECT_EQ(linkCaption(), "Suspended");
    EXPECT_EQ(window->windowButton(BUTTON_LINK).buttonCheck(), ImageButton::TOGGLE_ON)
        << "the image still shows the link's state";
    // The paused caption must survive a language switch, as the other states do.
    setCurrentLanguage(Language::SimplifiedChinese);
    sendToWindow(WM_LANGUAGE_CHANGED, 0, 0);
    EXPECT_EQ(linkCaption(), "暂停连接");
    EXPECT_EQ(window->masterLabel().labelText(), "总音量");
    EXPECT_EQ(window->windowButton(BUTTON_SYSTEM).caption(), "系统设置");
    EXPECT_EQ(window->strip(0).button(ChannelStrip::BUTTON_POSITION).caption(), "前置左高频");
}

TEST_F(MainWindowTest, SelectingAndLinkingPairsGoThroughTheChannelLinks) {
    // Selects slot 2; exactly one strip shows as selected.
    sendToWindow(WM_SELECT_CHANNEL, 0, 2);
    EXPECT_EQ(window->currentSlot(), 2);
    for (int k = 0; k < CHANNEL_COUNT; ++k) EXPECT_EQ(window->strip(k).selected(), k == 2) << k;

    // Slot 2 (front left woofer) pairs with slot 3; the left side is copied to the right.
    registers().setRegister(REG_CHANNEL_MUTE + 2, 1);
    // WM_LINK_PAIRS with 1 links the pairs and returns 1. The left member's registers are copied
    // to the right, so slot 3's mute becomes 1.
    EXPECT_EQ(sendToWindow(WM_LINK_PAIRS, 1, 1), 1);
    settle();
    EXPECT_EQ(registers().getRegister(REG_CHANNEL_MUTE + 3), 1);
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        EXPECT_EQ(window->strip(k).selected(), k == 2 || k == 3) << k;
        // Every strip's position button is disabled while pairs are linked.
        EXPECT_FALSE(window->strip(k).button(ChannelStrip::BUTTON_POSITION).isEnabled()) << k;
    }
    EXPECT_EQ(window->strip(3).button(ChannelStrip::BUTTON_MUTE).buttonCheck(),
              ImageButton::TOGGLE_ON)
        << "the copied register is shown";

    // Unlinking keeps slot 2 selected, deselects slot 3 and enables the position buttons again.
    sendToWindow(WM_LINK_PAIRS, 0, 0);
    settle();
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        EXPECT_EQ(window->strip(k).selected(), k == 2) << k;
        EXPECT_TRUE(window->strip(k).button(ChannelStrip::BUTTON_POSITION).isEnabled()) << k;
    }
}

// Captioned in the current language, unless the box's text comes in a language of its own
// (an English-only hint, the Chinese-only thread-start failure, as the engine marks them).
TEST(MessageBoxButtons, AreCaptionedInTheLanguageOfTheText) {
    struct Case {
        Language language;
        BoxButtons buttons;
        std::vector<QString> captions;
        std::uint16_t textLanguageId = 0;  // of the engine's request; 0: none given
    };
    // A textLanguageId of 0 means the current language, and an explicit id overrides it. An
    // unknown id such as 0x0999 falls back to the current language, here Traditional Chinese.
    const Case cases[] = {
        {Language::English, BoxButtons::Ok, {"OK"}},
        {Language::SimplifiedChinese, BoxButtons::OkCancel, {"确定", "取消"}},
        {Language::TraditionalChinese, BoxButtons::YesNo, {"是", "否"}},
        {Language::English, BoxButtons::YesNo, {"Yes", "No"}},
        {Language::SimplifiedChinese,
         BoxButtons::OkCancel,
         {"OK", "Cancel"},
         languageId(Language::English)},
        {Language::English, BoxButtons::Ok, {"确定"}, languageId(Language::SimplifiedChinese)},
        {Language::TraditionalChinese, BoxButtons::Ok, {"確定"}, 0x0999},
    };
    QWidget owner;
    owner.setWindowTitle("TQ370-USB");
    MessageBoxes boxes(&owner);
    for (const Case& c : cases) {
        setCurrentLanguage(c.language);
        auto box = boxes.build("text", {}, c.buttons, languageFromId(c.textLanguageId));
        std::vector<QString> captions;
        for (QAbstractButton* button : box->buttons()) captions.push_back(button->text());
        // Captions are compared sorted, so the order of the buttons in the box does not matter;
        // the default button is checked separately.
        std::sort(captions.begin(), captions.end());
        std::vector<QString> expected = c.captions;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(captions, expected);
        EXPECT_EQ(box->windowTitle(), "TQ370-USB") << "no caption: the main window's title";
        // The first expected caption, OK or Yes, must be the default button.
        EXPECT_EQ(box->defaultButton()->text(), c.captions.front());
    }
    // Restores English so that later tests start from the default language.
    setCurrentLanguage(Language::English);
}

}  // namespace
}  // namespace tq370::test

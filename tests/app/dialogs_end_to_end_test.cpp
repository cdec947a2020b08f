/*
 * Drives the system and routing dialogs against the simulated processor over the serial link and
 * checks two things: that each user action changes the simulator's state, and that what the
 * simulator then holds is read back into the registers and the main window's strips. Replies
 * arrive asynchronously, so each test acts through the dialog's widgets and then polls with
 * waitFor. jobsDone is the settling point before a test takes its next step.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "app/connection_page.h"
#include "app/library_page.h"
#include "app/mode_page.h"
#include "app/routing_dialog.h"
#include "app/routing_grid.h"
#include "app/system_dialog.h"
#include "demo_fixture.h"
#include "params/channel_register_map.h"
#include "storage/preset_file.h"
#include "ui/ui_harness.h"
#include "window_actions.h"

namespace tq370::test {
namespace {

// The dialogs against the simulated processor: what the user does in them reaches it.
class DialogsEndToEnd : public DemoEndToEnd {
protected:
    // The dialog is shown, unlike the hidden ones SystemDialogFixture makes, so pages that only
    // act while visible take part.
    std::unique_ptr<SystemDialog> systemDialog() {
        auto dialog = std::make_unique<SystemDialog>(*window, *link);
        dialog->show();
        return dialog;
    }
    // Returns true only when no job kind has anything waiting and waitUntilShown also holds. It is
    // called inside waitFor, so a false result is simply polled again.
    bool jobsDone() {
        for (JobKind kind : JOB_KINDS_IN_ORDER) {
            if (link->context().jobs.waiting(kind)) return false;
        }
        return waitUntilShown();
    }
};

TEST_F(DialogsEndToEnd, AModeSavedUnderANewNameAndRecalledLater) {
    // Channel 1's mute register stands for the settings that the saved mode must carry and that
    // the recall must restore.
    const int mute = REG_CHANNEL_MUTE + 1;
    sim().setRegisterValue(mute, 1);  // the settings the processor holds now
    auto dialog = systemDialog();
    ModePage& page = dialog->modePage();
    // The name typed at list index 2 arrives in the simulator as mode 3, as the check below
    // expects.
    page.modeList().setCurrentIndex(2);
    page.nameBox().setText("Stage Left");
    page.saveButton().click();
    ASSERT_TRUE(waitFor([&] { return sim().modeName(3).starts_with("Stage Left"); }));
    // The name comes back from the processor padded with spaces.
    EXPECT_EQ(sim().modeName(3), "Stage Left          ");
    ASSERT_TRUE(waitFor([&] { return jobsDone(); }));

    // The mute is cleared on the processor only, so the value 1 can come back only through the
    // recall of mode 3.
    sim().setRegisterValue(mute, 0);
    page.callButton().click();
    EXPECT_TRUE(waitFor([&] {
        return registers().getRegister(REG_MODE_CURRENT) == 3 && registers().getRegister(mute) == 1;
    })) << "the recalled mode is read back";
    EXPECT_TRUE(waitFor([&] {
        return window->strip(1).button(ChannelStrip::BUTTON_MUTE).buttonCheck() ==
               ImageButton::TOGGLE_ON;
    }));
    EXPECT_EQ(sim().registerValue(mute), 1);
}

TEST_F(DialogsEndToEnd, APresetSavedToThePcIsUploadedBack) {
    auto dialog = systemDialog();
    LibraryPage& page = dialog->libraryPage();
    page.nameField().setText("e2e-live");
    page.saveButton().click();
    // The test waits for both the file and the finished jobs, so the load below sees the completed
    // save.
    ASSERT_TRUE(waitFor([&] { return link->folders().findData("e2e-live.mxb") && jobsDone(); }));
    PresetFile saved;
    ASSERT_EQ(saved.loadData(link->folders(), "e2e-live.mxb"), PresetResult::Success);
    EXPECT_TRUE(page.list().findItems("e2e-live.mxb", Qt::MatchExactly).size() == 1);

    // The processor changes, inside the uploaded registers and outside them.
    for (int reg : {400, 1000, 1875}) sim().setRegisterValue(reg, 4321);
    // Register 100 is outside the upload list, so the value set here must survive the upload, as
    // the last check shows.
    sim().setRegisterValue(100, 0x3201);
    page.nameField().setText("e2e-live.mxb");
    page.uploadButton().click();
    // Passes once every register in the upload list holds, in the simulator, the value stored in
    // the file.
    const auto matchesFile = [&] {
        for (int reg : uploadRegisterList()) {
            if (sim().registerValue(reg) != saved.values()[static_cast<std::size_t>(reg)]) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(waitFor(matchesFile));
    EXPECT_TRUE(waitFor([&] { return jobsDone(); }));
    EXPECT_EQ(sim().registerValue(100), 0x3201) << "routing is not uploaded";
}

TEST_F(DialogsEndToEnd, TheWifiModulesNamesAreReadAndSet) {
    auto dialog = systemDialog();
    dialog->tabs().setCurrentIndex(SystemDialog::TAB_CONNECTION);
    ConnectionPage& page = dialog->connectionPage();
    // The page reads the module when its tab opens, and these are the simulator's starting names.
    ASSERT_TRUE(waitFor([&] {
        return page.hotspotSsidBox().text() == "TQ-R480" &&
               page.routerSsidBox().text() == "TQ-Router" &&
               page.addressBox().text() == "192.168.4.1";
    }));
    EXPECT_TRUE(page.hotspotButton().isChecked());

    page.hotspotSsidBox().setText("CarAudio");
    page.hotspotPasswordBox().setText("abcdefgh");
    page.setHotspotButton().click();
    // The non-ASCII character is dropped before sending, so the module receives "Home".
    page.routerSsidBox().setText(QString::fromUtf8("Home网"));
    page.routerPasswordBox().setText("pw");
    page.setRouterButton().click();
    EXPECT_TRUE(waitFor([&] {
        const WifiModuleState state = sim().wifiState();
        return state.hotspotSsid == "CarAudio" && state.hotspotPassword == "abcdefgh" &&
               state.routerSsid == "Home" && state.routerPassword == "pw";
    }));

    // Read queues the queries again and refills the boxes from the module's replies.
    page.readButton().click();
    EXPECT_TRUE(waitFor([&] { return page.hotspotSsidBox().text() == "CarAudio"; }))
        << "read back from the module";
}

TEST_F(DialogsEndToEnd, ARoutingChangeReachesTheProcessor) {
    const int reg = routingRegister(4, 6);
    // The register starts with level 100 (0x64) in the high byte and off (0) in the low byte.
    ASSERT_EQ(sim().registerValue(reg), 0x6400);
    // The handler runs when Mix opens the routing dialog modally. It edits the cell and closes the
    // dialog so that the click below returns.
    whenModalOpens([&](QWidget& w) {
        RoutingGrid& grid = dynamic_cast<RoutingDialog&>(w).grid();
        const int cell = RoutingGrid::cellOf(4, 6);
        typeInto(*grid.levelBox(cell), "55");
        ImageButton& on = *grid.onButton(cell);
        click(on, on.activeArea().center());
        settle();
        w.close();
    });
    ImageButton& mix = window->windowButton(BUTTON_MIX);
    click(mix, mix.activeArea().center());
    // The typed 55 is 0x37 in the high byte, and the on button sets the low byte to 1.
    EXPECT_TRUE(waitFor([&] { return sim().registerValue(reg) == 0x3701; }));
    EXPECT_TRUE(waitFor([&] { return !registers().isWritePending(reg); })) << "acknowledged";
    // This is input 6 of output 4, the cell just edited; the strip shows the change once the
    // dialog is closed.
    ImageButton& stripInput = window->strip(4).button(ChannelStrip::BUTTON_FIRST_INPUT + 5);
    EXPECT_TRUE(waitFor([&] { return stripInput.buttonCheck() == ImageButton::TOGGLE_ON; }));
}

}  // namespace
}  // namespace tq370::test

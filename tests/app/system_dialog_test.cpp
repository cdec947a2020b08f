/*
 * Tests the system dialog's three pages against the fixture's register set and link context, with
 * no processor attached. The mode page covers the mode list, recall, save, name display and noise
 * gate. The library page covers a preset list gathered from three folders and its save, delete,
 * upload and find actions. The connection page covers module queries and commands. Pages put jobs
 * into context().jobs and text commands into context().textSlots, and tests take or inspect those
 * instead of running an engine. Real message boxes open; a BoxWatch made before the click answers
 * each one and records it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "app/connection_page.h"
#include "app/library_page.h"
#include "app/mode_page.h"
#include "dialog_fixture.h"
#include "link/text_reply.h"
#include "params/device_modes.h"
#include "storage/config_file.h"

namespace tq370::test {
namespace {

// openSystemDialog makes the dialog hidden unless a test shows it.
class SystemDialogTest : public SystemDialogFixture {};

TEST_F(SystemDialogTest, SysSetOpensItModallyWithThreeTabs) {
    // Sys Set opens the dialog. The handler inspects it while it is modal and rejects it so that
    // the click returns.
    ImageButton& system = window->windowButton(BUTTON_SYSTEM);
    EXPECT_TRUE(system.isEnabled());
    QStringList tabs;
    bool modal = false;
    QWidget* owner = nullptr;
    whenModalOpens([&](QWidget& w) {
        auto& dialog = dynamic_cast<SystemDialog&>(w);
        modal = dialog.isModal();
        owner = dialog.parentWidget();
        for (int i = 0; i < dialog.tabs().count(); ++i) tabs << dialog.tabs().tabText(i);
        EXPECT_EQ(dialog.tabs().currentWidget(), &dialog.modePage());
        dialog.reject();
    });
    click(system, system.activeArea().center());
    settle();
    EXPECT_TRUE(modal);
    EXPECT_EQ(owner, window.get());
    EXPECT_EQ(tabs, QStringList({"Model/Language", "Save/UpLoad", "Wifi"}));
}

TEST_F(SystemDialogTest, ALanguageChosenOnTheModePageRelabelsTheWholeProgramAndIsKept) {
    auto dialog = openSystemDialog();
    dialog->show();
    QComboBox& languages = dialog->modePage().languageList();
    // Index 2 is English.
    ASSERT_EQ(languages.currentIndex(), 2);
    focus(languages);
    // Moving up one entry picks index 1, Traditional Chinese, which takes effect at once while the
    // dialog stays open.
    key(languages, Qt::Key_Up);  // English → Traditional Chinese
    settle();
    EXPECT_EQ(currentLanguage(), Language::TraditionalChinese);
    EXPECT_EQ(dialog->tabs().tabText(0), QString::fromUtf8("模式/語言"));
    EXPECT_EQ(dialog->libraryPage().label().text(), QString::fromUtf8("電腦存儲模式名稱:"));
    EXPECT_EQ(dialog->modePage().modeNumberLabel().text(), QString::fromUtf8("模式序號:"));
    EXPECT_EQ(dialog->connectionPage().hotspotButton().text(), QString::fromUtf8("熱點"));
    EXPECT_EQ(window->windowButton(BUTTON_SYSTEM).caption(), QString::fromUtf8("系統設置"));
    EXPECT_EQ(window->windowButton(BUTTON_MIX).caption(), QString::fromUtf8("混音設置"));
    // The choice is written to the program's config file; the stored 1 equals the new list index.
    const ConfigFile config(link->folders(), DataFolders::runningProgramName());
    EXPECT_EQ(config.readIniInt(CONFIG_FILE_LANGUAGE, KEY_LANGUAGE), 1);

    // A box a page raises afterwards speaks the new language and carries the main
    // window's title.
    dialog->modePage().nameBox().setText(QString::fromUtf8("Café"));
    // Made before the click, it polls for the box the click opens and answers it, so the click
    // returns.
    BoxWatch seen;
    dialog->modePage().saveButton().click();
    EXPECT_EQ(seen.text, QString::fromUtf8("輸入不支持名稱。"));
    EXPECT_EQ(seen.caption, window->windowTitle());
}

// --- The mode page.

TEST_F(SystemDialogTest, TheModeListFollowsTheCurrentModeAndCallRaisesTheRecall) {
    struct Case {
        int currentMode;
        int shownIndex;
        int fetchWord, recallWord;
    };
    // The high byte is the command (0x05 fetch the name, 0x06 recall). The low byte is the shown
    // index plus one, or 0 when the current mode is beyond the list and nothing is shown.
    const Case cases[] = {
        {3, 2, 0x0503, 0x0603},
        {0, 0, 0x0501, 0x0601},
        {12, -1, 0x0500, 0x0600},  // beyond the list: nothing selected, mode 0 asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentMode);
        // Stored without queuing a write, so the dialog opens on this mode.
        registers().storeUnsent(REG_MODE_CURRENT, c.currentMode);
        auto dialog = openSystemDialog();
        ModePage& page = dialog->modePage();
        EXPECT_EQ(page.modeList().count(), 8);
        EXPECT_EQ(page.modeList().itemText(7), "8-USER");
        EXPECT_EQ(page.modeList().currentIndex(), c.shownIndex);
        // Opening the dialog writes the fetch word, asking for the selected mode's name.
        EXPECT_EQ(registers().getRegister(REG_MODE_COMMAND), c.fetchWord);
        EXPECT_TRUE(registers().isWritePending(REG_MODE_COMMAND)) << "asks for the name";

        page.callButton().click();
        // Only one recall job is raised, so once it is taken none waits.
        page.callButton().click();  // raised again while it waits: no second recall
        EXPECT_EQ(registers().getRegister(REG_MODE_COMMAND), c.recallWord);
        const auto recall = context().jobs.take(JobKind::RecallMode);
        ASSERT_TRUE(recall);
        // The job's mode is the recall word's low byte.
        EXPECT_EQ(recall->mode, c.recallWord & 0xFF);
        EXPECT_FALSE(context().jobs.waiting(JobKind::RecallMode));
        // Clears the pending writes so that the next case's checks see only its own.
        registers().clearLinkFlags();
    }
}

TEST_F(SystemDialogTest, PickingAModeAsksForItsName) {
    registers().storeUnsent(REG_MODE_CURRENT, 1);
    auto dialog = openSystemDialog();
    dialog->show();
    QComboBox& modes = dialog->modePage().modeList();
    registers().clearLinkFlags();
    focus(modes);
    // Key Down moves from entry 0 to entry 1 and writes 0x0502 at once.
    key(modes, Qt::Key_Down);
    EXPECT_EQ(modes.currentIndex(), 1);
    EXPECT_EQ(registers().getRegister(REG_MODE_COMMAND), 0x0502);
    EXPECT_TRUE(registers().isWritePending(REG_MODE_COMMAND));
}

TEST_F(SystemDialogTest, SaveTakesA24CharacterPlainNameAndRefusesOthers) {
    struct Case {
        const char* what;
        QString typed;
        bool accepted;
    };
    // 24 characters is the longest accepted name, spaces alone count as a name, and non-ASCII
    // characters are refused.
    const Case cases[] = {
        {"24 characters", QString(24, 'N'), true},
        {"only spaces", QStringLiteral("   "), true},
        {"25 characters", QString(25, 'N'), false},
        {"accented", QString::fromUtf8("Scène"), false},
    };
    registers().storeUnsent(REG_MODE_CURRENT, 4);
    auto dialog = openSystemDialog();
    ModePage& page = dialog->modePage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        registers().clearLinkFlags();
        page.nameBox().setText(c.typed);
        BoxWatch seen;
        page.saveButton().click();
        settle();
        // The save word 0x0704 is stored for mode 4 whether or not the name is accepted, and it is
        // never written; the save itself travels as a job.
        EXPECT_EQ(registers().getRegister(REG_MODE_COMMAND), 0x0704);
        EXPECT_FALSE(registers().isWritePending(REG_MODE_COMMAND)) << "kept, not written";
        const auto save = context().jobs.take(JobKind::SaveMode);
        EXPECT_EQ(save.has_value(), c.accepted);
        EXPECT_EQ(seen.shown, !c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(seen.text, "Type in the name does not support.");
        }
        if (!save) continue;
        EXPECT_EQ(save->mode, 4);
        const std::u16string typed = c.typed.toStdU16String();
        // An accepted name is padded with spaces to 25 characters, so 24 N's get one space.
        EXPECT_EQ(save->name, typed + std::u16string(25 - typed.size(), u' '));
    }
}

TEST_F(SystemDialogTest, AnArrivedNameOfTheSelectedModeIsShownUnlessTheUserTypesInTheBox) {
    registers().storeUnsent(REG_MODE_CURRENT, 3);
    auto dialog = openSystemDialog();
    dialog->show();
    ModePage& page = dialog->modePage();
    // Fills the context as an arriving reply would: the name buffer up to MODE_NAME_LENGTH, zero
    // after the reply, then its mode and the newName flag.
    const auto arrive = [&](int mode, std::u16string_view reply) {
        for (std::size_t k = 0; k < MODE_NAME_LENGTH; ++k) {
            context().modeNameBuffer[k] = k < reply.size() ? reply[k] : u'\0';
        }
        context().modeNameMode = mode;
        context().newName = true;
    };
    arrive(3, u"Club Night          ");
    focus(page.nameBox());
    // While the focus is in the name box the arrived name is not shown, and the flag stays set for
    // later.
    page.showArrivedName();
    EXPECT_EQ(page.nameBox().text(), "") << "not while the user types";
    EXPECT_TRUE(context().newName);

    dialog->modePage().callButton().setFocus();
    settle();
    page.showArrivedName();
    // The name is shown without its trailing spaces, and the flag is consumed.
    EXPECT_EQ(page.nameBox().text(), "Club Night");
    EXPECT_FALSE(context().newName);

    // After a save the processor sends every mode's name; the last is not mode 3's.
    arrive(16, u"USER16");
    // A name for another mode only clears the flag; the box keeps mode 3's name.
    page.showArrivedName();
    EXPECT_EQ(page.nameBox().text(), "Club Night");
    EXPECT_FALSE(context().newName);
}

TEST_F(SystemDialogTest, TheNoiseGateSpinStartsAtItsStepAndWritesTheTable) {
    registers().storeUnsent(REG_NOISE_GATE, 12);
    auto dialog = openSystemDialog();
    dialog->show();
    QSpinBox& spin = dialog->modePage().noiseGate();
    // The spin value is a step index into a table of register values. A register value of 12 shows
    // as the first step whose value is at least 12.
    EXPECT_EQ(spin.value(), 10) << "13 is the first step at least 12";
    EXPECT_EQ(spin.maximum(), 20);
    focus(spin);
    key(spin, Qt::Key_Up);
    EXPECT_EQ(spin.value(), 11);
    // One step up writes step 11's value, 14.
    EXPECT_EQ(registers().getRegister(REG_NOISE_GATE), 14);
    EXPECT_TRUE(registers().isWritePending(REG_NOISE_GATE));

    spin.setValue(20);
    key(spin, Qt::Key_Up);
    // At the maximum, Up stays at 20 but still writes its table value, 327.
    EXPECT_EQ(spin.value(), 20);
    EXPECT_EQ(registers().getRegister(REG_NOISE_GATE), 327);
    spin.setValue(0);
    // The register is changed behind the spin's back; Down at 0 writes step 0's value, which is 0.
    registers().setRegister(REG_NOISE_GATE, 99);
    key(spin, Qt::Key_Down);
    EXPECT_EQ(registers().getRegister(REG_NOISE_GATE), 0);

    registers().clearLinkFlags();
    // Only step keys write; a value set directly leaves the register alone.
    spin.setValue(5);  // typed: nothing written
    EXPECT_FALSE(registers().isWritePending(REG_NOISE_GATE));
}

// --- The local mode library.

class LibraryPageTest : public SystemDialogFixture {
protected:
    void SetUp() override {
        SystemDialogFixture::SetUp();
        // These are the three folders the list is gathered from; a .txt file is added so that it
        // can be left out.
        for (const char* f : {"current/", "program/FileData/", "fallback/"}) {
            std::filesystem::create_directories(folder.path() + f);
        }
        touch("program/FileData/b.mxb");
        touch("program/FileData/a.mxb");
        touch("fallback/c.mxb");
        touch("current/z.mxb");
        touch("program/FileData/notes.txt");
    }
    void touch(const std::string& name) { std::ofstream(folder.path() + name) << "x"; }
    QStringList listed(LibraryPage& page) {
        QStringList names;
        for (int i = 0; i < page.list().count(); ++i) names << page.list().item(i)->text();
        return names;
    }
};

TEST_F(LibraryPageTest, TheListHoldsThePresetsOfTheThreeFoldersAndItsFieldTheFirst) {
    auto dialog = openSystemDialog();
    LibraryPage& page = dialog->libraryPage();
    // Files from current/ come first, then program/FileData/ in name order, then fallback/;
    // notes.txt is not listed.
    EXPECT_EQ(listed(page), QStringList({"z.mxb", "a.mxb", "b.mxb", "c.mxb"}));
    // The field starts with the first entry and then follows the selected row.
    EXPECT_EQ(page.nameField().text(), "z.mxb");
    page.list().setCurrentRow(2);
    EXPECT_EQ(page.nameField().text(), "b.mxb");
    EXPECT_EQ(page.saveButton().text(), "Save Mode Local");
    EXPECT_EQ(page.findButton().text(), "Find PC Mode");
}

TEST_F(LibraryPageTest, SaveModeLocalChecksTheLinkAndTheNameAndAsksBeforeReplacing) {
    struct Case {
        const char* what;
        bool linkUp;
        QString name;
        bool acceptBox;
        QString box;      // empty: no box
        QString request;  // empty: no job
    };
    // The checks run in order: link up, non-empty name, then whether the file exists. A name
    // without an extension gets .mxb, so "a" finds a.mxb and asks before replacing it.
    const Case cases[] = {
        {"no device", false, "live", true, "No Device!", ""},
        {"no name", true, "", true, QString::fromUtf8("No files。"), ""},
        {"new file", true, "live", true, "", "live.mxb"},
        {"replace cancelled", true, "a", false,
         "a.mxbFile already exists!\n Whether or not covered!", ""},
        {"replace confirmed", true, "a.mxb", true,
         "a.mxbFile already exists!\n Whether or not covered!", "a.mxb"},
    };
    auto dialog = openSystemDialog();
    LibraryPage& page = dialog->libraryPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set directly so the link check can be tested without a device.
        context().linkUp = c.linkUp;
        page.nameField().setText(c.name);
        // Answers the replace question with Yes or No, as the case says.
        BoxWatch seen(c.acceptBox);
        page.saveButton().click();
        settle();
        EXPECT_EQ(seen.text, c.box);
        // A new name that raised no box joins the list at once.
        if (!c.request.isEmpty() && !seen.shown) {
            EXPECT_TRUE(listed(page).contains(c.request)) << "a new name joins the list";
        }
        if (c.box.startsWith("a.mxb")) {
            EXPECT_EQ(seen.caption, "Warning");
        }
        const auto job = context().jobs.take(JobKind::SaveToFile);
        // A save job is raised only for a new file or a confirmed replace.
        ASSERT_EQ(job.has_value(), !c.request.isEmpty());
        if (job) {
            EXPECT_EQ(QString::fromStdString(job->path), c.request);
        }
    }
}

TEST_F(LibraryPageTest, DeleteUploadAndFindActOnTheFieldsName) {
    auto dialog = openSystemDialog();
    LibraryPage& page = dialog->libraryPage();
    // Given without an extension; the page adds .mxb and deletes the file from program/FileData/.
    page.nameField().setText("b");
    page.deleteButton().click();
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "program/FileData/b.mxb"));
    EXPECT_EQ(listed(page), QStringList({"z.mxb", "a.mxb", "c.mxb"}));

    // With an empty field, delete and upload each show a box of their own, and no upload job is
    // raised.
    for (QPushButton* button : {&page.deleteButton(), &page.uploadButton()}) {
        page.nameField().clear();
        BoxWatch seen;
        button->click();
        EXPECT_EQ(seen.text, button == &page.deleteButton() ? "Delete failed.\n no files!"
                                                            : QString::fromUtf8("No files。"));
    }
    EXPECT_FALSE(context().jobs.waiting(JobKind::Upload));

    page.nameField().setText("c.mxb");
    page.uploadButton().click();
    const auto upload = context().jobs.take(JobKind::Upload);
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->path, "c.mxb");
    // The upload job carries the file name and the list of registers to send.
    EXPECT_EQ(upload->registers, uploadRegisterList());

    // Find PC Mode: a file elsewhere joins the list by its full path, not selected.
    const std::string elsewhere = folder.path() + "elsewhere/";
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere + "car.mxb") << "x";
    QStringList filters;
    QString accept;
    // Answers the file dialog by selecting a file outside the three folders and accepting it.
    whenModalOpens([&](QWidget& w) {
        auto& files = dynamic_cast<QFileDialog&>(w);
        filters = files.nameFilters();
        accept = files.labelText(QFileDialog::Accept);
        files.selectFile(QString::fromStdString(elsewhere + "car.mxb"));
        static_cast<QDialog&>(files).accept();
    });
    page.nameField().setText("a.mxb");
    page.findButton().click();
    settle();
    EXPECT_EQ(filters, QStringList({"The default file(*.mxb) (*.mxb)", "All the files (*.*) (*)"}));
    EXPECT_EQ(accept, "Open");
    // The chosen file is appended by its full path, and the field keeps its earlier text.
    EXPECT_EQ(listed(page).last(), QString::fromStdString(elsewhere + "car.mxb"));
    EXPECT_EQ(page.nameField().text(), "a.mxb");
}

// --- The connection page.

class ConnectionPageTest : public SystemDialogFixture {
protected:
    // Text slots hold the commands for the module; a slot counts as queued while its pending count
    // is above zero.
    TextSlot& slot(int n) { return context().textSlots[static_cast<std::size_t>(n)]; }
    bool pending(int n) { return slot(n).pending.load() > 0; }
    // Empties every slot so that a case sees only the commands its own action queued.
    void clearSlots() {
        for (TextSlot& s : context().textSlots) {
            s.pending = 0;
            s.answered = 0;
            s.setText("");
        }
    }
};

TEST_F(ConnectionPageTest, OpeningReadsTheModuleAndTheRepliesFillThePage) {
    auto dialog = openSystemDialog();
    // Opening the dialog queues queries in slots 0, 2, 5, 6, 7 and 8; slots 3 and 4 stay empty.
    registers().clearLinkFlags();  // the mode page asks for a mode's name
    for (int n : {0, 2, 5, 6, 7, 8}) EXPECT_TRUE(pending(n)) << n;
    for (int n : {3, 4}) EXPECT_FALSE(pending(n)) << n;
    ConnectionPage& page = dialog->connectionPage();
    for (const char* reply : {"Get_IP:C0A80401", "Get_WiFiMode:3", "Get_RouteSSID:Home",
                              "Get_RoutePW:secret99", "Get_HotSSID:TQ-R480", "Get_HotPW:"}) {
        // Each reply is parsed into the context as the link would parse it on arrival; refresh
        // then copies it to the page.
        interpretTextReply(context(), reply);
    }
    page.refresh();
    // The address arrives as hex bytes: C0 A8 04 01 is 192.168.4.1.
    EXPECT_EQ(page.addressBox().text(), "192.168.4.1");
    EXPECT_TRUE(page.hotspotButton().isChecked()) << "mode 3 is not the router's";
    EXPECT_EQ(page.routerSsidBox().text(), "Home");
    EXPECT_EQ(page.routerPasswordBox().text(), "secret99");
    EXPECT_EQ(page.hotspotSsidBox().text(), "TQ-R480");
    EXPECT_EQ(page.hotspotPasswordBox().text(), "");
    EXPECT_EQ(pendingWrites(), 0) << "what it shows sends nothing";
    // Showing the replies queues no command in the slots from 9 up.
    for (int n = 9; n < TEXT_SLOT_COUNT; ++n) EXPECT_FALSE(pending(n)) << n;

    clearSlots();
    // Read clears the boxes and both radio buttons, then queues the queries again.
    page.readButton().click();
    EXPECT_FALSE(page.hotspotButton().isChecked() || page.routerButton().isChecked());
    EXPECT_EQ(page.routerSsidBox().text(), "");
    EXPECT_EQ(page.hotspotSsidBox().text(), "");
    EXPECT_TRUE(pending(TEXT_SLOT_GET_HOT_SSID)) << "read again";
}

TEST_F(ConnectionPageTest, SetHotAndSetRouteQueueTheirCommandsAndSayWhatIsRefused) {
    struct Case {
        const char* what;
        bool hotspot;
        QString ssid, password;
        std::vector<std::pair<int, std::string>> queued;
        QString box;
    };
    // A password of 1 to 7 characters is refused but the SSID is still sent, while an empty
    // password is sent. An empty SSID sends nothing, and non-ASCII characters are dropped from the
    // SSID.
    const Case cases[] = {
        {"seven-character password",
         true,
         "Car",
         "1234567",
         {{13, "Set_HotSSID:Car"}},
         "Password cannot be less than eight!"},
        {"empty password", true, "Car", "", {{13, "Set_HotSSID:Car"}, {14, "Set_HotPW:"}}, ""},
        {"empty hotspot name", true, "", "12345678", {}, "SSID can't be empty!"},
        {"Chinese dropped",
         false,
         QString::fromUtf8("车载DSP"),
         "pw",
         {{11, "Set_RouteSSID:DSP"}, {12, "Set_RoutePW:pw"}},
         ""},
        {"only Chinese",
         false,
         QString::fromUtf8("车载"),
         "",
         {{11, "Set_RouteSSID:"}, {12, "Set_RoutePW:"}},
         ""},
        {"empty router name", false, "", "pw", {}, "SSID can't be empty!"},
    };
    auto dialog = openSystemDialog();
    ConnectionPage& page = dialog->connectionPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSlots();
        (c.hotspot ? page.hotspotSsidBox() : page.routerSsidBox()).setText(c.ssid);
        (c.hotspot ? page.hotspotPasswordBox() : page.routerPasswordBox()).setText(c.password);
        BoxWatch seen;
        (c.hotspot ? page.setHotspotButton() : page.setRouterButton()).click();
        settle();
        EXPECT_EQ(seen.text, c.box);
        std::vector<std::pair<int, std::string>> queued;
        for (int n = 0; n < TEXT_SLOT_COUNT; ++n) {
            if (pending(n)) queued.emplace_back(n, slot(n).text());
        }
        // The pending slots and their texts must match exactly, in slot order.
        EXPECT_EQ(queued, c.queued);
    }
}

TEST_F(ConnectionPageTest, HotAndRouteSwitchTheModuleRouteOnlyAfterYes) {
    auto dialog = openSystemDialog();
    ConnectionPage& page = dialog->connectionPage();
    clearSlots();
    // Answers the route question with No.
    BoxWatch no(false);
    page.routerButton().click();
    settle();
    EXPECT_TRUE(no.text.startsWith("Reset to connect the routing,"));
    EXPECT_FALSE(pending(TEXT_SLOT_SET_WIFI_MODE)) << "No sends nothing";
    // The radio button stays on Route even though nothing was sent.
    EXPECT_TRUE(page.routerButton().isChecked()) << "though Route shows as chosen";

    BoxWatch yes;
    page.routerButton().click();
    settle();
    // Set_WiFiMode:2 is route and Set_WiFiMode:1 is hotspot; both use the same slot.
    EXPECT_EQ(slot(TEXT_SLOT_SET_WIFI_MODE).text(), "Set_WiFiMode:2");
    page.hotspotButton().click();
    EXPECT_EQ(slot(TEXT_SLOT_SET_WIFI_MODE).text(), "Set_WiFiMode:1");
    EXPECT_TRUE(pending(TEXT_SLOT_SET_WIFI_MODE));
}

TEST_F(ConnectionPageTest, TheLinkTypeIsStoredForTheNextStartOnly) {
    auto dialog = openSystemDialog();
    ConnectionPage& page = dialog->connectionPage();
    // Neither link type is checked, since this run made no link.
    EXPECT_FALSE(page.usbButton().isChecked() || page.wifiButton().isChecked())
        << "no link made in this run";
    const QString title = window->windowTitle();
    BoxWatch seen;
    page.wifiButton().click();
    settle();
    EXPECT_EQ(seen.text, "Modify success, restart the software to work!");
    // The stored link is WiFi with the default baud rate. It takes effect at the next start, so
    // the window title does not change.
    const LinkChoice stored = configuredLink(link->folders(), DataFolders::runningProgramName());
    EXPECT_EQ(stored.kind, TransportKind::WiFi);
    EXPECT_EQ(stored.baudRate, DEFAULT_BAUD_RATE);
    EXPECT_EQ(window->windowTitle(), title) << "the running link stays";
}

TEST_F(ConnectionPageTest, RepliesAreTakenOnlyWhileThePageIsShown) {
    auto dialog = openSystemDialog();
    ConnectionPage& page = dialog->connectionPage();
    dialog->show();
    // The dialog is shown but the connection tab is not current, so the page does not refresh.
    EXPECT_FALSE(page.refreshing());
    dialog->tabs().setCurrentIndex(SystemDialog::TAB_CONNECTION);
    settle();
    EXPECT_TRUE(page.refreshing());
    // A reply parsed while the page is refreshing reaches the box through the page's own refresh,
    // so the test waits for it.
    interpretTextReply(context(), "Get_HotSSID:Shown");
    EXPECT_TRUE(
        waitFor([&] { return page.hotspotSsidBox().text() == "Shown"; }, std::chrono::seconds(3)));
    // Switching to another tab stops the refresh; showing the tab again and then closing the
    // dialog stops it as well.
    dialog->tabs().setCurrentIndex(SystemDialog::TAB_MODES);
    settle();
    EXPECT_FALSE(page.refreshing());
    dialog->tabs().setCurrentIndex(SystemDialog::TAB_CONNECTION);
    settle();
    dialog->reject();
    settle();
    EXPECT_FALSE(page.refreshing()) << "closed: stopped";
}

}  // namespace
}  // namespace tq370::test

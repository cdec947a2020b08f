/*
 * Runs the whole program against its built-in simulated processor, started either from an offline
 * preset file or as the demo, at a quarter of the protocol's pace. Presets are written from the
 * register defaults with one gain changed. Startup waits until the link runs, the progress box is
 * gone and no changed registers are pending. Keys go through press, which lets events settle. Each
 * test then compares what the window shows, what the register table holds, what the simulator
 * received and what was saved. Together they cover undo and redo, saving, A/B switching, comparing
 * with a file, speaker warnings and curve export.
 */
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/curve_export.h"
#include "app/tune_compare_dialog.h"
#include "app_fixture.h"
#include "link/processor_identity.h"
#include "params/channel_register_map.h"
#include "params/param_encoding.h"
#include "params/register_defaults.h"
#include "sim/processor_simulator.h"
#include "storage/preset_file.h"
#include "ui/ui_harness.h"
#include "window_actions.h"

namespace tq370::test {
namespace {

// Slots and bands count from zero here, while the program's labels count from one: slot 4, band 7
// is listed as "CH5 EQ band 8".
int bandRegister(int slot, int band, BandField field) {
    return CHANNEL_REGISTER_MAP[slot][bandEntry(band, field)];
}

// The program on its built-in processor, as `tq370 --offline FILE` or `--demo` runs it.
class Workflow : public AppFixture {
protected:
    // Short enough for a quick suite, long enough that a busy machine (a sanitizer run
    // beside other tests) does not take the link down between two replies.
    static constexpr double TIME_SCALE = 0.25;

    // A preset with one gain set; a password mark as another tool may leave it.
    std::string writePreset(const std::string& name, int gainReg, int gain, bool password = true) {
        // Starting from the defaults means the file differs from a fresh processor only in the one
        // gain.
        std::array<std::int32_t, REGISTER_COUNT> values = registerDefaults();
        values[static_cast<std::size_t>(gainReg)] = gain;
        PresetFile file;
        file.header().modelCode = ACCEPTED_MODEL;
        file.header().passwordFlag = password ? 1 : 0;
        // EXPECT rather than ASSERT, since gtest's ASSERT needs a void function and this one
        // returns the path.
        EXPECT_EQ(file.writeRecord(folder / name, values), PresetResult::Success);
        return folder / name;
    }

    // The file's values go into the link setup before the link and window are made, so the
    // simulator starts from them. The window answers message boxes at once, so nothing blocks the
    // test unless a test turns that off.
    void startOffline(const std::string& path, double timeScale = TIME_SCALE) {
        tuning::OfflineFile file;
        ASSERT_EQ(file.open(path), tuning::OfflineOpen::Opened);
        ProgramLinkSetup setup;
        setup.offlineValues = file.values();
        setup.timeScale = timeScale;
        setup.folders = DataFolders(folder.path() + "program/", folder.path() + "fallback/");
        link = std::make_unique<ProgramLink>(std::move(setup));
        window = std::make_unique<MainWindow>(*link);
        window->messageBoxes().setAnswerAtOnce(true);
        window->workflow().openOffline(std::move(file));
        window->show();
        window->setFocus();
        startAndWait();
    }
    void startDemo(double timeScale = TIME_SCALE) {
        makeWindow(true, timeScale);
        startAndWait();
    }
    void startAndWait() {
        ASSERT_TRUE(window->start());
        // All three must hold before a test begins. Otherwise its first edit could race the
        // start's read-back or still-pending register changes.
        ASSERT_TRUE(waitFor([this] {
            return link->running() && !window->engineProgress().isVisible() &&
                   !window->linkHost().changedRegisters().pending();
        }));
        settle();
    }
    // True once every write sent to the processor has been answered. Tests wait for this before
    // counting writes or saving, so the numbers they read are final.
    bool acknowledged() {
        return waitFor([this] { return pendingWrites() == 0; });
    }
    void press(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        key(*window, qtKey, modifiers);
        settle();
    }
    ProcessorSimulator& sim() { return *link->simulator(); }
    TuningWorkflow& workflow() { return window->workflow(); }
    // The title once the window has caught up with the settings.
    ::testing::AssertionResult titleBecomes(const QString& title) {
        // The title follows the settings asynchronously, so it is polled for up to five seconds. A
        // failure reports the title actually shown.
        if (waitFor([&] { return window->windowTitle() == title; }, std::chrono::seconds(5))) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the title is " << window->windowTitle().toStdString();
    }
};

TEST_F(Workflow, OfflineTwoEditsOneUndoneThenSavedKeepsTheFirstOnly) {
    const int gain = bandRegister(0, 6, BandField::Gain);
    const std::string path = writePreset("tune.mxb", gain, encodeGain(2));
    startOffline(path);
    EXPECT_EQ(sim().registerValue(gain), encodeGain(2)) << "the processor starts from the file";
    EXPECT_EQ(window->eqPanel().gainBox(6).text(), "2.0");
    EXPECT_TRUE(titleBecomes("TQ370 - tune.mxb"));

    // Strip 2 is the third channel; its mute is checked in the saved file at REG_CHANNEL_MUTE + 2.
    ImageButton& mute = window->strip(2).button(ChannelStrip::BUTTON_MUTE);
    click(mute, mute.rect().center());
    typeInto(window->eqPanel().gainBox(6), "-5");
    ASSERT_EQ(registers().getRegister(gain), encodeGain(-5));
    EXPECT_TRUE(titleBecomes("TQ370 - tune.mxb *"));

    // Ctrl+Z takes back only the later edit, the gain; the mute stays, which is what "the first
    // only" refers to.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(registers().getRegister(gain), encodeGain(2));
    EXPECT_EQ(window->eqPanel().gainBox(6).text(), "2.0");
    // Waiting for acknowledgements before saving lets the register-by-register comparison with the
    // simulator below see the processor caught up.
    ASSERT_TRUE(acknowledged());
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(titleBecomes("TQ370 - tune.mxb"));

    PresetFile saved;
    ASSERT_EQ(saved.readRecord(path), PresetResult::Success);
    EXPECT_EQ(saved.values()[REG_CHANNEL_MUTE + 2], 1);
    EXPECT_EQ(saved.values()[gain], encodeGain(2));
    EXPECT_EQ(saved.header().passwordFlag, 1) << "the header is kept";
    // What the file holds is what the processor holds.
    for (int reg = 0; reg < REGISTER_COUNT; ++reg) {
        // The host-link register and the registers not saved from the live processor are left out
        // of the comparison.
        if (reg == REG_HOST_LINK || !tuning::isSavedFromLive(reg)) continue;
        ASSERT_EQ(saved.values()[static_cast<std::size_t>(reg)], sim().registerValue(reg)) << reg;
    }
}

TEST_F(Workflow, ClosingWithUnsavedChangesAsks) {
    startOffline(writePreset("tune.mxb", bandRegister(0, 1, BandField::Gain), 500));
    typeInto(window->eqPanel().gainBox(1), "3");
    // With automatic answers off, the close question really opens and reaches the handler.
    // Answering "No" must keep the window open.
    window->messageBoxes().setAnswerAtOnce(false);
    QString asked;
    whenModalOpens([&](QWidget& box) {
        asked = dynamic_cast<QMessageBox&>(box).text();
        clickCaptioned(box, "No");
    });
    window->confirmClose();
    EXPECT_EQ(asked, "The changes to tune.mxb are not saved. Close without saving?");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(Workflow, ADragIsOneStepAndUndoRestoresTheProcessor) {
    startDemo();
    response::ResponseScope& scope = window->eqPanel().scope();
    const int band = response::FIRST_EQ_BAND + 12;
    const int gain = bandRegister(0, 12, BandField::Gain);
    const QPoint handle = scope.handleCentre(band);
    // Dragging the handle 40 pixels up raises the gain above 500, which reads as 0 dB on the
    // scope. The drag sends many moves, yet the history records a single step.
    drag(scope, handle, handle - QPoint(0, 40));
    settle();
    const int dragged = registers().getRegister(gain);
    ASSERT_GT(dragged, 500);
    EXPECT_EQ(workflow().history().undoSteps(), 1u);

    press(Qt::Key_Z, Qt::ControlModifier);
    // Undo reaches the processor asynchronously, so the test polls the simulator rather than
    // reading it once.
    EXPECT_TRUE(waitFor([&] { return sim().registerValue(gain) == 500; }));
    EXPECT_EQ(scope.curve(0).gainDb[band], 0);
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return sim().registerValue(gain) == dragged; }));
    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(workflow().history().canRedo());

    // The processor changes what the step wrote: nothing can be redone over it.
    ASSERT_TRUE(acknowledged());
    // Once the processor itself changes the register the step wrote, redo is dropped and the table
    // takes the processor's 450.
    sim().reportRegisterChange(gain, 450);
    EXPECT_TRUE(waitFor([&] { return !workflow().history().canRedo(); }));
    EXPECT_EQ(registers().getRegister(gain), 450);
}

TEST_F(Workflow, UndoInAValueBoxTakesBackTheProgramsEditNotTheText) {
    startDemo();
    ValueBox& box = window->eqPanel().gainBox(2);
    typeInto(box, "4");
    ASSERT_EQ(registers().getRegister(bandRegister(0, 2, BandField::Gain)), 540);
    // The key goes to the edit field, not the window. The program still undoes its register edit
    // (540 back to 500, i.e. 10 per dB), and the text returns to "0.0" instead of the field's own
    // text undo.
    key(box.editField(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(registers().getRegister(bandRegister(0, 2, BandField::Gain)), 500);
    EXPECT_EQ(box.text(), "0.0");
}

TEST_F(Workflow, AbSwitchesWriteOnlyWhatDiffers) {
    startDemo();
    // Shift+F2 stores the current tune as B; the title then shows that A is active.
    press(Qt::Key_F2, Qt::ShiftModifier);  // B: the tune as it is
    EXPECT_TRUE(titleBecomes("TQ370-COM - [A] Demo"));
    for (int band = 0; band < 5; ++band) typeInto(window->eqPanel().gainBox(band), "-2");
    ASSERT_TRUE(acknowledged());
    // Counted after the writes are acknowledged, so the edits above are not counted as switch
    // writes.
    const int before = sim().writesReceived(bandRegister(0, 0, BandField::Gain));
    const int untouched = bandRegister(0, 9, BandField::Gain);
    const int untouchedWrites = sim().writesReceived(untouched);

    // Switching to B should send back 500 (0 dB) for the five edited bands. The register checked
    // is band 4, the last one edited.
    press(Qt::Key_F2);
    EXPECT_TRUE(titleBecomes("TQ370-COM - [B] Demo"));
    EXPECT_TRUE(
        waitFor([&] { return sim().registerValue(bandRegister(0, 4, BandField::Gain)) == 500; }));
    EXPECT_EQ(window->eqPanel().gainBox(0).text(), "0.0");
    press(Qt::Key_F2);
    EXPECT_TRUE(
        waitFor([&] { return sim().registerValue(bandRegister(0, 4, BandField::Gain)) == 480; }));
    ASSERT_TRUE(acknowledged());
    // Band 0 gets exactly two writes, one for each switch. Band 9, equal in A and B, gets none.
    EXPECT_EQ(sim().writesReceived(bandRegister(0, 0, BandField::Gain)), before + 2);
    EXPECT_EQ(sim().writesReceived(untouched), untouchedWrites) << "equal in A and B";
}

// How long a switch between two tunes that differ in one channel's 31 bands takes at the
// processor's own pace: from the key to the last acknowledgement.
TEST_F(Workflow, AbSwitchOfOneChannelAtFullTimeScale) {
    // Full time scale, so the measured time is the protocol's real pace.
    startDemo(1.0);
    press(Qt::Key_F2, Qt::ShiftModifier);
    for (int band = 0; band < 31; ++band) {
        // B is stored while all bands are at default. A then gets alternating +3 and -3 dB on slot
        // 3's 31 bands, so the switch must rewrite each of them.
        registers().setRegister(bandRegister(3, band, BandField::Gain),
                                encodeGain(band % 2 ? 3 : -3));
    }
    ASSERT_TRUE(acknowledged());
    const auto started = std::chrono::steady_clock::now();
    press(Qt::Key_F2);
    ASSERT_TRUE(acknowledged());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    for (int band = 0; band < 31; ++band)
        EXPECT_EQ(sim().registerValue(bandRegister(3, band, BandField::Gain)), 500);
    std::printf("A/B switch of one channel's 31 band gains: %.0f ms\n", ms);
    // Recorded as a test property so the time appears in gtest's report as well as on stdout.
    RecordProperty("ab_switch_ms", static_cast<int>(ms));
    EXPECT_LT(ms, 2000);
}

TEST_F(Workflow, ComparingWithAFileListsTheDifferencesAndUploadsIt) {
    startDemo();
    const int gain = bandRegister(4, 7, BandField::Gain);
    const std::string path = writePreset("other.mxb", gain, encodeGain(6), false);
    // This edit leaves an undo step. The upload must clear it, as checked at the end of this test.
    typeInto(window->eqPanel().gainBox(1), "1");  // a step the upload ends
    int listed = 0;
    QString words;
    // The handler counts the child rows under every top-level item, collects their column 2 text
    // for the failure message, and then uploads.
    whenModalOpens([&](QWidget& w) {
        auto& dialog = dynamic_cast<TuneCompareDialog&>(w);
        QTreeWidget& list = dialog.list();
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            for (int c = 0; c < list.topLevelItem(i)->childCount(); ++c) {
                ++listed;
                words += list.topLevelItem(i)->child(c)->text(2) + "\n";
            }
        }
        dialog.uploadButton().click();
    });
    // Automatic answers are off only while the compare dialog is open, so the dialog reaches the
    // handler.
    window->messageBoxes().setAnswerAtOnce(false);
    workflow().compareWithFile(QString::fromStdString(path));
    window->messageBoxes().setAnswerAtOnce(true);
    EXPECT_EQ(listed, 2) << words.toStdString();  // CH1's band 2 here, CH5's band 8 in the file
    EXPECT_TRUE(words.contains("CH5 EQ band 8 gain 6.0 dB")) << words.toStdString();
    EXPECT_TRUE(waitFor([&] { return sim().registerValue(gain) == encodeGain(6); }));
    EXPECT_TRUE(waitFor([&] { return !workflow().history().canUndo(); }))
        << "the upload ends the history";
}

TEST_F(Workflow, StripsWarnOfUnprotectedSpeakersUntilTheyAreCrossed) {
    startDemo();
    // Warnings appear after start; waiting for CH12's (slot 11) means the strips have been
    // evaluated.
    ASSERT_TRUE(waitFor([&] { return !window->strip(11).warning().isEmpty(); }));
    // The factory settings: tweeters on CH1, 2, 5, 6 and 9 crossed at 19.7 Hz, the
    // subwoofers on CH11 and 12 without a low-pass.
    for (int slot = 0; slot < CHANNEL_COUNT; ++slot) {
        // Slots 0, 1, 4, 5 and 8 are the tweeters crossed too low. Slots 10 and 11 are the
        // subwoofers with no low-pass.
        const bool warned = slot == 0 || slot == 1 || slot == 4 || slot == 5 || slot == 8 ||
                            slot == 10 || slot == 11;
        EXPECT_EQ(!window->strip(slot).warning().isEmpty(), warned) << slot;
    }
    EXPECT_EQ(window->strip(0).warning(),
              "CH1 FrontLeftTweeter: high-pass at 19.7 Hz, below the safe 2000 Hz");
    EXPECT_EQ(window->strip(0).button(ChannelStrip::BUTTON_NAME).toolTip(),
              window->strip(0).warning());

    // 3000 Hz is above the 2000 Hz limit named in the warning, so CH1's warning and the matching
    // tooltip both clear.
    typeInto(window->eqPanel().crossoverBox(0), "3000");
    EXPECT_TRUE(waitFor([&] { return window->strip(0).warning().isEmpty(); }));
    EXPECT_TRUE(window->strip(0).button(ChannelStrip::BUTTON_NAME).toolTip().isEmpty());
}

TEST_F(Workflow, TheScopesCurveExportsAsCsvAndPng) {
    startDemo();
    typeInto(window->eqPanel().gainBox(17), "6");  // 1000 Hz
    response::ResponseScope& scope = window->eqPanel().scope();
    const QString csv = QString::fromStdString(folder / "curve.csv");
    // An empty string means success. Any error text is returned instead, as the bad-folder case at
    // the end shows.
    ASSERT_EQ(writeScopeCurve(scope, csv), QString());
    std::ifstream in(csv.toStdString());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "frequency_hz,gain_db");
    int points = 0;
    double at1k = -100;
    while (std::getline(in, line)) {
        ++points;
        const double hz = std::stod(line.substr(0, line.find(',')));
        // Any row within 4 Hz of 1000 Hz counts; if several match, the last one read is kept.
        if (std::abs(hz - 1000) < 4) at1k = std::stod(line.substr(line.find(',') + 1));
    }
    // The CSV has ten more points than the plot is pixels wide.
    EXPECT_EQ(points, scope.geometry().plotWidth() + 10);
    EXPECT_NEAR(at1k, 6, 0.1);

    const QString png = QString::fromStdString(folder / "curve.png");
    ASSERT_EQ(writeScopeCurve(scope, png), QString());
    // The PNG is a capture of the whole scope widget, so it has the widget's size.
    EXPECT_EQ(QImage(png).size(), scope.size());
    // A missing folder must produce an error message rather than an empty result.
    EXPECT_FALSE(
        writeScopeCurve(scope, QString::fromStdString(folder / "no/such/folder.csv")).isEmpty());
}

}  // namespace
}  // namespace tq370::test

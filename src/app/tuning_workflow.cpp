/*
 * Connects the main window's keys and title-row menu to the tuning layer's undo history, A/B
 * compare, offline file and preset comparison. User edits go through recorded_, which writes the
 * link's register table and records them in history_. Writes from undo, redo or A/B go through
 * applyWrites, which posts a register notice to the window for each write. Every change restarts a
 * single-shot timer whose refresh updates the caption when stateText changes and re-runs the
 * speaker checks. An application-wide event filter closes history steps on key presses, mouse
 * presses and wheel turns, and catches the program's keys before controls do.
 */
#include "app/tuning_workflow.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include <array>

#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/program_link.h"
#include "app/tune_compare_dialog.h"
#include "app/ui_text.h"
#include "app/window_messages.h"
#include "link/job.h"
#include "link/processor_identity.h"
#include "params/channel_register_map.h"
#include "params/register_numbers.h"
#include "storage/preset_file.h"
#include "text/workflow_texts.h"
#include "tuning/preset_registers.h"
#include "tuning/speaker_check.h"
#include "tuning/tune_differences.h"

namespace tq370 {
namespace {

using tuning::AbCompare;

// Each restart of the single-shot timer pushes it back, so a burst of reports or drag writes
// causes one refresh, 100 ms after the last.
constexpr std::chrono::milliseconds REFRESH_DELAY{100};

const char* slotName(AbCompare::Slot slot) {
    return slot == AbCompare::Slot::A ? "A" : "B";
}

AbCompare::Slot otherSlot(AbCompare::Slot slot) {
    return slot == AbCompare::Slot::A ? AbCompare::Slot::B : AbCompare::Slot::A;
}

// Why a preset operation failed, in the system's words where it said something.
std::string reasonOf(PresetResult result, const std::error_code& error) {
    // A system error code takes precedence over the result's generic meaning.
    if (error) return error.message();
    return std::string(presetResultMeaning(result));
}

// The keys and what they do.
enum class Key { None, Undo, Redo, StoreAsOther, ToggleAb, Save, SaveAs, Compare };

struct KeyBinding {
    QKeyCombination combination;
    Key key;
};

// Both Ctrl+Shift+Z and Ctrl+Y map to Redo. keyText returns the first binding it finds, so menus
// show Ctrl+Shift+Z for Redo.
const KeyBinding KEYS[] = {
    {Qt::CTRL | Qt::Key_Z, Key::Undo},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Key::Redo},
    {Qt::CTRL | Qt::Key_Y, Key::Redo},
    {QKeyCombination(Qt::Key_F2), Key::ToggleAb},
    {Qt::SHIFT | Qt::Key_F2, Key::StoreAsOther},
    {Qt::CTRL | Qt::Key_S, Key::Save},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_S, Key::SaveAs},
    {Qt::CTRL | Qt::Key_D, Key::Compare},
};

QString keyText(Key key) {
    for (const KeyBinding& k : KEYS) {
        // NativeText gives the platform's own spelling of the key combination.
        if (k.key == key) return QKeySequence(k.combination).toString(QKeySequence::NativeText);
    }
    return {};
}

Key keyOf(const QKeyEvent& event) {
    // Shift turns Z into a capital on some layouts: compare the key, not the text.
    const QKeyCombination pressed = event.keyCombination();
    for (const KeyBinding& k : KEYS) {
        if (k.combination == pressed) return k.key;
    }
    return Key::None;
}

}  // namespace

TuningWorkflow::TuningWorkflow(MainWindow& window, ProgramLink& link, MessageBoxes& boxes)
    : window_(window),
      link_(link),
      boxes_(boxes),
      recorded_(link.context().registers, history_, [this] { settingsChanged(); }) {
    refresh_.setSingleShot(true);
    refresh_.setInterval(REFRESH_DELAY);
    connect(&refresh_, &QTimer::timeout, this, [this] { refresh(); });
    // Installed on the application, so every object's events pass through eventFilter; the
    // destructor removes it.
    qApp->installEventFilter(this);
}

TuningWorkflow::~TuningWorkflow() {
    qApp->removeEventFilter(this);
}

void TuningWorkflow::openOffline(tuning::OfflineFile file) {
    offline_ = std::move(file);
    settingsChanged();
}

bool TuningWorkflow::hasUnsavedChanges() const {
    // Only an offline file can have unsaved changes, judged by comparing it with the live register
    // values.
    return offline_ && offline_->differs(liveValues());
}

std::vector<std::int32_t> TuningWorkflow::liveValues() const {
    const RegisterTable& table = link_.context().registers;
    std::vector<std::int32_t> values(REGISTER_COUNT);
    for (int reg = 0; reg < REGISTER_COUNT; ++reg)
        values[static_cast<std::size_t>(reg)] = table.getRegister(reg);
    return values;
}

void TuningWorkflow::deviceReported(int reg) {
    history_.deviceReported(reg, link_.context().registers.getRegister(reg));
    settingsChanged();
}

void TuningWorkflow::jobFinished(int jobKind, bool succeeded) {
    const auto kind = static_cast<JobKind>(jobKind);
    // Only a successful recall or upload clears the history. A failed one, or any other job,
    // leaves it alone, but every job end schedules a refresh.
    if (succeeded && (kind == JobKind::RecallMode || kind == JobKind::Upload)) history_.clear();
    settingsChanged();
}

QString TuningWorkflow::offlineName() const {
    return offline_ ? QFileInfo(QString::fromStdString(offline_->path())).fileName() : QString();
}

QString TuningWorkflow::stateText() const {
    QStringList parts;
    // Example: with tune.mxb changed, B stored and A live, the result is "tune.mxb * [A]".
    if (offline_) parts << offlineName() + (hasUnsavedChanges() ? QStringLiteral(" *") : QString());
    if (ab_.hasB()) parts << QStringLiteral("[%1]").arg(slotName(ab_.active()));
    return parts.join(QLatin1Char(' '));
}

void TuningWorkflow::settingsChanged() {
    // Once the settings rest for a moment: a read-back reports 1901 registers in 77 frames,
    // and a drag writes on every move.
    refresh_.start();
}

void TuningWorkflow::refresh() {
    const QString state = stateText();
    // The caption is redrawn only when the state text differs from the one last shown.
    if (state != shownState_) {
        shownState_ = state;
        window_.refreshCaption();
    }
    showSpeakerWarnings();
}

void TuningWorkflow::showSpeakerWarnings() {
    // Warnings are collected per channel slot and joined by line breaks. A slot with no warnings
    // gets an empty text, which clears its earlier warning.
    std::array<QStringList, CHANNEL_COUNT> perSlot;
    for (const tuning::CheckWarning& w : tuning::checkSpeakers(liveValues(), currentLanguage())) {
        // Each warning's slot is used as an index, so it must lie from 0 to CHANNEL_COUNT - 1.
        perSlot[static_cast<std::size_t>(w.slot)] << QString::fromStdString(w.text);
    }
    for (int slot = 0; slot < CHANNEL_COUNT; ++slot) {
        window_.strip(slot).setWarning(
            perSlot[static_cast<std::size_t>(slot)].join(QLatin1Char('\n')));
    }
}

void TuningWorkflow::applyWrites(const std::vector<tuning::RegisterWrite>& writes) {
    RegisterTable& table = link_.context().registers;
    for (const tuning::RegisterWrite& w : writes) {
        // These writes go to the table directly, not through recorded_, so they are not recorded
        // as user edits. The window learns of each register through a posted message.
        table.setRegister(w.reg, w.value);
        MessageWindow::post(&window_, WM_LINK_NOTIFY, LINK_NOTIFY_REGISTER, w.reg);
    }
    settingsChanged();
}

void TuningWorkflow::undo() {
    applyWrites(history_.undo());
}

void TuningWorkflow::redo() {
    applyWrites(history_.redo());
}

void TuningWorkflow::storeAsOther() {
    // Closing the step first keeps earlier edits from merging with edits made after this action.
    history_.closeStep();
    ab_.storeAsOther(liveValues());
    settingsChanged();
}

void TuningWorkflow::toggleAb() {
    history_.closeStep();
    // Without a stored B there is nothing to switch to. The message names the key that stores one.
    if (!ab_.hasB()) {
        boxes_.ask(uiText(TEXT_AB_NOTHING_STORED, keyText(Key::StoreAsOther).toUtf8().constData()));
        return;
    }
    // The other tune replaces the settings the history speaks of.
    history_.clear();
    applyWrites(ab_.toggle(liveValues()));
}

bool TuningWorkflow::save() {
    // Without an offline file there is no path to save to.
    if (!offline_) return false;
    return saveAs(QString::fromStdString(offline_->path()));
}

bool TuningWorkflow::saveAs(const QString& path) {
    if (!offline_) return false;
    // The file is written from the live register values. On success, the refresh updates the
    // caption's unsaved marker.
    const PresetResult result = offline_->saveAs(path.toStdString(), liveValues());
    if (result != PresetResult::Success) {
        boxes_.ask(uiText(TEXT_OFFLINE_SAVE_FAILED, path.toUtf8().constData(),
                          reasonOf(result, offline_->lastError()).c_str()));
        return false;
    }
    settingsChanged();
    return true;
}

void TuningWorkflow::compareWithFile(const QString& path) {
    history_.closeStep();
    PresetFile file;
    const PresetResult read = file.readRecord(path.toStdString());
    if (read != PresetResult::Success) {
        boxes_.ask(uiText(TEXT_FILE_UNREADABLE, path.toUtf8().constData(),
                          reasonOf(read, file.lastError()).c_str()));
        return;
    }
    // An empty result means the live values match the file, and no dialog opens.
    const auto differences = tuning::tuneDifferences(
        liveValues(), tuning::presetRegisterValues(file), currentLanguage());
    if (differences.empty()) {
        boxes_.ask(uiText(TEXT_COMPARE_EQUAL));
        return;
    }
    TuneCompareDialog dialog(&window_, QFileInfo(path).fileName(), differences);
    // When the boxes answer at once, the dialog is built but never shown, and nothing is uploaded.
    if (boxes_.answersAtOnce() || dialog.exec() != QDialog::Accepted) return;
    // The engine's upload shows its progress and its outcome; its end clears the history.
    if (LinkEngine* engine = link_.engine())
        engine->requestUpload(QFileInfo(path).absoluteFilePath().toStdString());
}

bool TuningWorkflow::mayClose() {
    // The answer of the yes/no box decides whether the window may close.
    if (!hasUnsavedChanges()) return true;
    return boxes_.ask(uiText(TEXT_OFFLINE_UNSAVED, offlineName().toUtf8().constData()), QString(),
                      BoxButtons::YesNo);
}

void TuningWorkflow::addMenuEntries(QMenu& menu) {
    // Each entry shows its key after a tab, so the menu aligns the key as a shortcut, and its
    // trigger runs the given callable.
    auto add = [&](const QString& text, Key key, bool enabled, auto action) {
        QAction* a = menu.addAction(text + QLatin1Char('\t') + keyText(key));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, action);
    };
    add(uiText(TEXT_MENU_UNDO), Key::Undo, history_.canUndo(), [this] { undo(); });
    add(uiText(TEXT_MENU_REDO), Key::Redo, history_.canRedo(), [this] { redo(); });
    // A disabled entry that only serves as a note under undo and redo.
    QAction* note = menu.addAction(uiText(TEXT_MENU_HISTORY_NOTE));
    note->setEnabled(false);
    menu.addSeparator();
    // Store and switch name the slot that is not live: with A live, both read B.
    add(uiText(TEXT_MENU_STORE_AS, slotName(otherSlot(ab_.active()))), Key::StoreAsOther, true,
        [this] { storeAsOther(); });
    add(uiText(TEXT_MENU_SWITCH_TO, slotName(otherSlot(ab_.active()))), Key::ToggleAb, ab_.hasB(),
        [this] { toggleAb(); });
    add(uiText(TEXT_MENU_COMPARE), Key::Compare, true, [this] { askCompare(); });
    // The save entries appear only while an offline file is open.
    if (offline_) {
        add(uiText(TEXT_MENU_SAVE), Key::Save, true, [this] { save(); });
        add(uiText(TEXT_MENU_SAVE_AS), Key::SaveAs, true, [this] { askSaveAs(); });
    }
    menu.addSeparator();
}

QString TuningWorkflow::keySummary() {
    // Each line is the key, two spaces, then the menu text. "A/B" fills the slot placeholder of
    // the store and switch texts and is passed to the other texts as well.
    const std::pair<const TextEntry*, Key> lines[] = {
        {&TEXT_MENU_UNDO, Key::Undo},          {&TEXT_MENU_REDO, Key::Redo},
        {&TEXT_MENU_SWITCH_TO, Key::ToggleAb}, {&TEXT_MENU_STORE_AS, Key::StoreAsOther},
        {&TEXT_MENU_COMPARE, Key::Compare},    {&TEXT_MENU_SAVE, Key::Save},
        {&TEXT_MENU_SAVE_AS, Key::SaveAs},
    };
    QString summary;
    for (const auto& [text, key] : lines) {
        summary += keyText(key) + QStringLiteral("  ") + uiText(*text, "A/B") + QLatin1Char('\n');
    }
    return summary;
}

void TuningWorkflow::askSaveAs() {
    // Reads the offline file's path as the starting name, so it must only be called while a file
    // is open.
    const QString path = QFileDialog::getSaveFileName(&window_, uiText(TEXT_MENU_SAVE_AS),
                                                      QString::fromStdString(offline_->path()),
                                                      QStringLiteral("*.mxb"));
    // A cancelled dialog returns an empty path, and nothing is saved.
    if (!path.isEmpty()) saveAs(path);
}

void TuningWorkflow::askCompare() {
    const QString path = QFileDialog::getOpenFileName(
        &window_, uiText(TEXT_MENU_COMPARE), QString::fromStdString(link_.folders().dataFolder()),
        QStringLiteral("*.mxb"));
    if (!path.isEmpty()) compareWithFile(path);
}

bool TuningWorkflow::handleKey(const QKeyEvent& event) {
    const Key key = keyOf(event);
    // Returning false lets the key go on to its widget.
    if (key == Key::None) return false;
    // Keys act on the main window's settings only, not inside a dialog over it.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    switch (key) {
        case Key::Undo:
            undo();
            break;
        case Key::Redo:
            redo();
            break;
        case Key::StoreAsOther:
            storeAsOther();
            break;
        case Key::ToggleAb:
            toggleAb();
            break;
        case Key::Save:
            // The save keys pass through unhandled when no offline file is open.
            if (!offline_) return false;
            save();
            break;
        case Key::SaveAs:
            if (!offline_) return false;
            askSaveAs();
            break;
        case Key::Compare:
            askCompare();
            break;
        case Key::None:
            return false;
    }
    return true;
}

bool TuningWorkflow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            // Every key press ends the current history step, whether or not it is one of the
            // program's keys.
            history_.closeStep();
            // Only key presses aimed at widgets are handled, since the filter sees every object's
            // events.
            if (watched->isWidgetType() && handleKey(static_cast<const QKeyEvent&>(*event)))
                return true;
            break;
        case QEvent::ShortcutOverride:
            // A value box would claim Ctrl+Z for its own text: the program's keys win.
            if (keyOf(static_cast<const QKeyEvent&>(*event)) != Key::None &&
                !QApplication::activeModalWidget()) {
                event->accept();
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // Mouse presses and wheel turns end the step, so a whole drag forms one step.
            history_.closeStep();
            break;
        default:
            break;
    }
    // Events not consumed above go on unchanged.
    return QObject::eventFilter(watched, event);
}

}  // namespace tq370

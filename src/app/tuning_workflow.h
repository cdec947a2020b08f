#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

#include "tuning/ab_compare.h"
#include "tuning/edit_history.h"
#include "tuning/offline_file.h"
#include "tuning/recorded_registers.h"

class QKeyEvent;
class QMenu;

namespace tq370 {

class MainWindow;
class MessageBoxes;
class ProgramLink;
class RegisterAccess;

// What the window offers beyond the processor's own features, by keys and the title
// row's menu: undo and redo of the user's edits, the A/B compare, saving an offline
// file, and the comparison of the processor with a preset file. The rules live in the
// tuning layer; this class turns keys and menu entries into them and their writes into
// registers and redisplays. UI thread only.
//
// A step of the undo history is everything the user's writes do between two presses of
// a key, a mouse button or the wheel: a typed value, a whole drag, a click on RST.
class TuningWorkflow : public QObject {
public:
    TuningWorkflow(MainWindow& window, ProgramLink& link, MessageBoxes& boxes);
    ~TuningWorkflow() override;

    // Where every edit of the user goes: on to the link's register table, and into the
    // undo history.
    RegisterAccess& userRegisters() { return recorded_; }

    // Editing the registers of a preset file: the simulated processor started from it.
    void openOffline(tuning::OfflineFile file);
    bool isOffline() const { return offline_.has_value(); }
    bool hasUnsavedChanges() const;

    // A register the processor reported, before the window shows it.
    void deviceReported(int reg);
    // A job the engine ended: a recall or an upload replaces the settings the history
    // speaks of.
    void jobFinished(int jobKind, bool succeeded);

    // The open file and whether it has unsaved changes ("tune.mxb *"), and which of A
    // and B is live once B exists ("[B]"); empty when there is none of these.
    QString stateText() const;
    // The texts changed language: the warnings are told again.
    void relabel() { settingsChanged(); }
    // The entries of the title row's menu.
    void addMenuEntries(QMenu& menu);
    // One line per key, for the about box.
    static QString keySummary();
    // Whether the window may close: asks while an offline file has unsaved changes.
    bool mayClose();

    // The actions.
    void undo();
    void redo();
    void storeAsOther();
    void toggleAb();
    bool save();
    bool saveAs(const QString& path);
    // Lists what differs between the live settings and the preset at path, and offers
    // to upload it.
    void compareWithFile(const QString& path);

    const tuning::EditHistory& history() const { return history_; }
    const tuning::AbCompare& abCompare() const { return ab_; }
    const std::optional<tuning::OfflineFile>& offlineFile() const { return offline_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The keys, recognised before any control sees them (a value box would take Ctrl+Z
    // as its own).
    bool handleKey(const QKeyEvent& key);
    std::vector<std::int32_t> liveValues() const;
    // Writes that are not the user's edits, shown at once.
    void applyWrites(const std::vector<tuning::RegisterWrite>& writes);
    // The caption and the strips' speaker warnings follow the settings, once per turn of
    // the event loop.
    void settingsChanged();
    void refresh();
    void showSpeakerWarnings();
    void askSaveAs();
    void askCompare();
    QString offlineName() const;

    MainWindow& window_;
    ProgramLink& link_;
    MessageBoxes& boxes_;
    tuning::EditHistory history_;
    tuning::RecordedRegisters recorded_;
    tuning::AbCompare ab_;
    std::optional<tuning::OfflineFile> offline_;
    QString shownState_;
    QTimer refresh_;
};

}  // namespace tq370

#pragma once

#include <QSpinBox>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

#include "text/language.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tq370 {

class MessageBoxes;
struct LinkContext;

// The system dialog's first page: the processor's modes (pick one, recall it, store the
// current settings under it with a name), the language of the whole program and the
// noise gate. The page writes the mode command and noise-gate registers and raises the
// recall and save-mode jobs; the engine runs them and tells how they went.
class ModePage : public QWidget {
public:
    static constexpr int NAME_POLL_MS = 500;

    // languageChosen switches the program's language (kept for the next start, every
    // window relabelled); the page relabels itself too.
    ModePage(QWidget* parent, LinkContext& link, MessageBoxes& boxes,
             std::function<void(Language)> languageChosen);

    void relabel();
    // What the name timer does: show a newly arrived mode name unless the user is typing
    // in the name box.
    void showArrivedName();

    QComboBox& modeList() { return *modeList_; }
    QLineEdit& nameBox() { return *nameBox_; }
    QPushButton& callButton() { return *call_; }
    QPushButton& saveButton() { return *save_; }
    QComboBox& languageList() { return *languages_; }
    QSpinBox& noiseGate() { return *noiseGate_; }
    QLabel& modeNumberLabel() { return *modeNumberLabel_; }

private:
    // The noise gate's up-down control: each step writes the register from the step
    // table; a number typed into it writes nothing.
    class NoiseGateSpin : public QSpinBox {
    public:
        NoiseGateSpin(QWidget* parent, ModePage& page) : QSpinBox(parent), page_(page) {}
        void stepBy(int steps) override;

    protected:
        // The arrows report a step at either end too; the table decides what it writes.
        StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

    private:
        ModePage& page_;
    };

    std::optional<int> selectedItem() const;
    void modePicked();
    void callMode();
    void saveMode();
    void noiseGateStep(int delta);

    LinkContext& link_;
    MessageBoxes& boxes_;
    std::function<void(Language)> languageChosen_;
    QTimer nameTimer_;

    QGroupBox* modeGroup_;
    QLabel* modeNumberLabel_;
    QComboBox* modeList_;
    QLabel* nameLabel_;
    QLineEdit* nameBox_;
    QPushButton* call_;
    QPushButton* save_;
    QGroupBox* languageGroup_;
    QComboBox* languages_;
    QGroupBox* noiseGroup_;
    NoiseGateSpin* noiseGate_;
};

}  // namespace tq370

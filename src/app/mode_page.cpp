/*
 * Builds the mode page's widgets, fills the mode and language lists and lays them out. Choosing,
 * recalling and saving a mode are sent as words written to the mode-command register, and recall
 * and save also push a job onto the link's job queue. A timer checks the link context every
 * NAME_POLL_MS for a mode name the engine has flagged as arrived. When that name belongs to the
 * selected mode, the timer copies it into the name box. The noise-gate spin box writes its
 * register only through stepBy, one step at a time.
 */
#include "app/mode_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/message_boxes.h"
#include "app/ui_text.h"
#include "link/link_context.h"
#include "params/device_modes.h"
#include "text/format_text.h"
#include "text/program_texts.h"
#include "text/string_table.h"
#include "text/text_ids.h"

namespace tq370 {
namespace {

// The length is passed explicitly, so no terminator is needed and embedded zero characters are
// kept.
QString fromU16(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// QString stores UTF-16 code units, so its 16-bit data can be read as char16_t without conversion.
std::u16string toU16(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<std::size_t>(s.size()));
}

// Each element is an atomic loaded with relaxed order. Callers must first see newName set with an
// acquire load, as showArrivedName does, before the copy is meaningful.
std::u16string modeNameBuffer(const LinkContext& link) {
    std::u16string buffer;
    for (const auto& c : link.modeNameBuffer) buffer.push_back(c.load(std::memory_order_relaxed));
    return buffer;
}

}  // namespace

void ModePage::NoiseGateSpin::stepBy(int steps) {
    // The up-down control reports one step at a time.
    const int delta = std::clamp(steps, -1, 1);
    // The register is written before the base class moves the display, so noiseGateStep sees the
    // value before the step. For example, at value 3 a wheel turn of 5 steps becomes delta 1: the
    // register gets noiseGateValueAfterStep(3, 1) and the box then steps once.
    page_.noiseGateStep(delta);
    QSpinBox::stepBy(delta);
}

ModePage::ModePage(QWidget* parent, LinkContext& link, MessageBoxes& boxes,
                   std::function<void(Language)> languageChosen)
    : QWidget(parent),
      link_(link),
      boxes_(boxes),
      languageChosen_(std::move(languageChosen)),
      modeGroup_(new QGroupBox(this)),
      modeNumberLabel_(new QLabel(this)),
      modeList_(new QComboBox(this)),
      nameLabel_(new QLabel(this)),
      nameBox_(new QLineEdit(this)),
      call_(new QPushButton(this)),
      save_(new QPushButton(this)),
      languageGroup_(new QGroupBox(this)),
      languages_(new QComboBox(this)),
      noiseGroup_(new QGroupBox(this)),
      noiseGate_(new NoiseGateSpin(this, *this)) {
    // Item i of the list shows the number i + 1.
    for (int mode = 1; mode <= MODE_LIST_COUNT; ++mode) {
        modeList_->addItem(QString::fromStdString(formatText(MODE_LIST_FORMAT, mode)));
    }
    // modeListItem maps the current-mode register to a list index. nullopt becomes -1, which
    // leaves nothing selected, and selectedItem then returns nullopt.
    const std::optional<int> item = modeListItem(link_.registers.getRegister(REG_MODE_CURRENT));
    modeList_->setCurrentIndex(item.value_or(-1));
    for (std::string_view name : LANGUAGE_NAMES) {
        languages_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    // The language list's index is the Language value, so LANGUAGE_NAMES must be in the enum's
    // order.
    languages_->setCurrentIndex(static_cast<int>(currentLanguage()));
    nameBox_->setText(fromU16(link_.modeName()));
    relabel();

    connect(&nameTimer_, &QTimer::timeout, this, [this] { showArrivedName(); });
    nameTimer_.start(NAME_POLL_MS);
    // The processor is asked for the selected mode's name.
    link_.registers.setRegister(REG_MODE_COMMAND,
                                modeCommandWord(MODE_COMMAND_FETCH_NAME, selectedItem()));
    // The range is set before setValue because QSpinBox clamps a value to its current range, which
    // defaults to 0..99. With no known position, the box stays at its minimum.
    noiseGate_->setRange(0, NOISE_GATE_TOP_POSITION);
    if (auto position = noiseGatePosition(link_.registers.getRegister(REG_NOISE_GATE))) {
        noiseGate_->setValue(*position);
    }

    // activated fires only on user interaction, so the setCurrentIndex calls here and in relabel
    // send no commands.
    connect(modeList_, &QComboBox::activated, this, [this] { modePicked(); });
    connect(call_, &QPushButton::clicked, this, [this] { callMode(); });
    connect(save_, &QPushButton::clicked, this, [this] { saveMode(); });
    connect(languages_, &QComboBox::activated, this, [this](int index) {
        if (auto language = languageFromIndex(index)) languageChosen_(*language);
    });

    auto* modes = new QGridLayout(modeGroup_);
    modes->addWidget(modeNumberLabel_, 0, 0);
    modes->addWidget(modeList_, 0, 1);
    modes->addWidget(nameLabel_, 1, 0);
    modes->addWidget(nameBox_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(call_);
    buttons->addWidget(save_);
    modes->addLayout(buttons, 2, 0, 1, 2);
    modes->setColumnStretch(1, 1);
    (new QVBoxLayout(languageGroup_))->addWidget(languages_);
    (new QVBoxLayout(noiseGroup_))->addWidget(noiseGate_);
    auto* lower = new QHBoxLayout;
    lower->addWidget(languageGroup_, 1);
    lower->addWidget(noiseGroup_, 1);
    auto* page = new QVBoxLayout(this);
    page->addWidget(modeGroup_);
    page->addLayout(lower);
    page->addStretch();
}

void ModePage::relabel() {
    modeGroup_->setTitle(uiText(TXT_MODE_GROUP));
    modeNumberLabel_->setText(uiText(TXT_MODE_NUMBER));
    nameLabel_->setText(uiText(TXT_MODE_NAME));
    call_->setText(uiText(TXT_CALL_MODE));
    save_->setText(uiText(TXT_SAVE_MODE));
    languageGroup_->setTitle(uiText(TEXT_LANGUAGE_GROUP));
    noiseGroup_->setTitle(uiText(TEXT_NOISE_GATE));
    languages_->setCurrentIndex(static_cast<int>(currentLanguage()));
}

void ModePage::showArrivedName() {
    // While the box has focus, the flag stays set, and the name appears on a later tick once focus
    // leaves. The acquire load orders the buffer reads after the flag.
    if (!link_.newName.load(std::memory_order_acquire) || nameBox_->hasFocus()) return;
    // The flag is cleared before the mode check, so a name that arrives for another mode is
    // dropped, not kept for later.
    link_.newName.store(false, std::memory_order_relaxed);
    // A save or a read-back brings the names of every mode; the box shows the selected one's.
    if (link_.modeNameMode.load(std::memory_order_relaxed) != modeOfItem(selectedItem())) return;
    nameBox_->setText(fromU16(shownModeName(modeNameBuffer(link_))));
}

// currentIndex is -1 for an empty list or no selection.
std::optional<int> ModePage::selectedItem() const {
    const int index = modeList_->currentIndex();
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

// Only the fetch is requested here; the name box changes when the timer sees the answer.
void ModePage::modePicked() {
    link_.registers.setRegister(REG_MODE_COMMAND,
                                modeCommandWord(MODE_COMMAND_FETCH_NAME, selectedItem()));
}

void ModePage::callMode() {
    link_.registers.setRegister(REG_MODE_COMMAND,
                                modeCommandWord(MODE_COMMAND_RECALL, selectedItem()));
    link_.jobs.pushUnlessWaiting(recallRequest(modeOfItem(selectedItem())));
}

// The save command is stored even when the name is rejected below and no job follows.
void ModePage::saveMode() {
    // Kept for the save, not sent as a register write.
    link_.registers.storeUnsent(REG_MODE_COMMAND,
                                modeCommandWord(MODE_COMMAND_SAVE, selectedItem()));
    // acceptedModeName gives nullopt for text it does not accept; the user is then told, and
    // nothing is queued.
    const std::optional<std::u16string> name = acceptedModeName(toU16(nameBox_->text()));
    if (!name) {
        boxes_.ask(uiText(TXT_NAME_NOT_SUPPORTED));
        return;
    }
    link_.jobs.pushUnlessWaiting(saveModeRequest(modeOfItem(selectedItem()), *name));
}

// The value read here is the one from before the step, because stepBy calls this before the base
// class changes it.
void ModePage::noiseGateStep(int delta) {
    link_.registers.setRegister(REG_NOISE_GATE,
                                noiseGateValueAfterStep(noiseGate_->value(), delta));
}

}  // namespace tq370

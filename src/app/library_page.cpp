/*
 * Builds the local-mode library page: a label, an edit field naming the preset file, a list of
 * presets from the data folders, and four buttons. Selecting a row copies its name into the field.
 * Save and upload check the field and queue a request on the link's job queue. Delete removes the
 * file through the folders and refills the list. Find adds a file picked in a file dialog to the
 * list.
 */
#include "app/library_page.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/message_boxes.h"
#include "app/ui_text.h"
#include "link/link_context.h"
#include "storage/data_folders.h"
#include "storage/preset_name.h"
#include "text/program_texts.h"
#include "text/string_table.h"
#include "text/text_ids.h"

namespace tq370 {
namespace {

// Preset names are UTF-8 in the file system, as the storage takes them.
std::string fileName(const QString& text) {
    return text.toStdString();
}

}  // namespace

LibraryPage::LibraryPage(QWidget* parent, LinkContext& link, const DataFolders& folders,
                         MessageBoxes& boxes)
    : QWidget(parent),
      link_(link),
      folders_(folders),
      boxes_(boxes),
      label_(new QLabel(this)),
      name_(new QLineEdit(this)),
      list_(new QListWidget(this)),
      save_(new QPushButton(this)),
      delete_(new QPushButton(this)),
      upload_(new QPushButton(this)),
      find_(new QPushButton(this)) {
    // refill comes before showItem(0) so that row 0 exists when any presets were found. With none,
    // item(0) is null and the field stays empty.
    refill();
    showItem(0);
    relabel();
    // Picking a row copies its text into the name field, which is the field every button acts on.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { showItem(row); });
    connect(save_, &QPushButton::clicked, this, [this] { saveLocal(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteLocal(); });
    connect(upload_, &QPushButton::clicked, this, [this] { uploadToDevice(); });
    connect(find_, &QPushButton::clicked, this, [this] { findOnPc(); });

    auto* buttons = new QVBoxLayout;
    // The buttons stack in column 1, spanning the field and list rows, with a stretch below them.
    // Column 0 takes all the extra width.
    for (QPushButton* b : {save_, delete_, upload_, find_}) buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(label_, 0, 0);
    layout->addWidget(name_, 1, 0);
    layout->addWidget(list_, 2, 0);
    layout->addLayout(buttons, 1, 1, 2, 1);
    layout->setColumnStretch(0, 1);
}

void LibraryPage::relabel() {
    label_->setText(uiText(TXT_LOCAL_MODE_NAME));
    save_->setText(uiText(TXT_SAVE_MODE_LOCAL));
    delete_->setText(uiText(TXT_DELETE_LOCAL_MODE));
    upload_->setText(uiText(TXT_UPLOAD_TO_DEVICE));
    find_->setText(uiText(TXT_FIND_PC_MODE));
}

void LibraryPage::refill() {
    // The blocker keeps clear() and addItem from emitting currentRowChanged, so rebuilding the
    // list never reaches showItem and overwrites the field.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const std::string& name : folders_.listPresets()) {
        list_->addItem(QString::fromStdString(name));
    }
}

void LibraryPage::showItem(int row) {
    // item returns null for a row out of range, such as -1 or 0 on an empty list, and then nothing
    // changes. The blocker stops setCurrentRow from re-entering this method through the
    // connection.
    if (QListWidgetItem* item = list_->item(row)) {
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(row);
        name_->setText(item->text());
    }
}

void LibraryPage::saveLocal() {
    // The relaxed load reads the link-up flag kept in the shared LinkContext. Saving needs a
    // connected processor because the job writes the processor's settings.
    if (!link_.linkUp.load(std::memory_order_relaxed)) {
        boxes_.ask(uiText(TXT_NO_DEVICE));
        return;
    }
    if (name_->text().isEmpty()) {
        boxes_.ask(uiText(TXT_NO_FILES));
        return;
    }
    // The name that findData tests and the name the job saves are both the one withPresetExtension
    // returns.
    const std::string name = withPresetExtension(fileName(name_->text()));
    // The list is rebuilt from the folders first. A name that findData already finds is not
    // appended again, while a new name is appended at once, before the job has written the file.
    refill();
    if (folders_.findData(name)) {
        const QString question = QString::fromStdString(name) + uiText(TXT_FILE_EXISTS_OVERWRITE);
        // Cancel leaves both the list and the file as they were, and no job is queued.
        if (!boxes_.ask(question, uiText(TXT_WARNING), BoxButtons::OkCancel)) return;
    } else {
        list_->addItem(QString::fromStdString(name));
    }
    // The save runs later as an engine job; this page only queues the request.
    link_.jobs.pushUnlessWaiting(saveToFileRequest(name));
}

void LibraryPage::deleteLocal() {
    if (name_->text().isEmpty()) {
        boxes_.ask(uiText(TXT_DELETE_FAILED_NO_FILE));
        return;
    }
    // The list is refilled afterwards so that it is read from the folders after the deletion.
    folders_.deleteData(fileName(name_->text()));
    refill();
}

void LibraryPage::uploadToDevice() {
    if (name_->text().isEmpty()) {
        boxes_.ask(uiText(TXT_NO_FILES));
        return;
    }
    // The upload runs as an engine job; the field's text is passed as it stands.
    link_.jobs.pushUnlessWaiting(uploadRequest(fileName(name_->text())));
}

void LibraryPage::prepareFileDialog(QFileDialog& dialog) {
    // The dialog is the Qt-drawn one, on which setLabelText takes effect, so the labels below show
    // in the program's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("mxb"));
    // The display text comes first; the pattern in the last parentheses is hidden.
    dialog.setNameFilters({uiText(TEXT_FILTER_PRESETS) + QStringLiteral(" (*.mxb)"),
                           uiText(TEXT_FILTER_ALL) + QStringLiteral(" (*)")});
    dialog.setLabelText(QFileDialog::LookIn, uiText(TEXT_FILE_LOOK_IN));
    dialog.setLabelText(QFileDialog::FileName, uiText(TEXT_FILE_NAME));
    dialog.setLabelText(QFileDialog::FileType, uiText(TEXT_FILE_TYPE));
    dialog.setLabelText(QFileDialog::Accept, uiText(TEXT_FILE_OPEN));
    dialog.setLabelText(QFileDialog::Reject, uiText(TEXT_BUTTON_CANCEL));
}

void LibraryPage::findOnPc() {
    QFileDialog dialog(window());
    prepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList chosen = dialog.selectedFiles();
    // selectedFiles can be empty; an empty path then gets the no-files box instead of a list
    // entry.
    const QString path = chosen.isEmpty() ? QString() : chosen.front();
    if (path.isEmpty()) {
        boxes_.ask(uiText(TXT_NO_FILES));
        return;
    }
    // Only the list gains the path, with the preset extension applied by withPresetExtension.
    list_->addItem(QString::fromStdString(withPresetExtension(fileName(path))));
}

}  // namespace tq370

/*
 * Builds the modal system settings dialog from three pages. They share the link's context and the
 * dialog's own message boxes, which take the main window's title and its answer-at-once setting.
 * Tab captions are left empty when added and filled in by relabel, which also runs after a
 * language switch on the mode page.
 */
#include "app/system_dialog.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "app/connection_page.h"
#include "app/library_page.h"
#include "app/main_window.h"
#include "app/mode_page.h"
#include "app/program_link.h"
#include "app/ui_text.h"
#include "text/program_texts.h"

namespace tq370 {

SystemDialog::SystemDialog(MainWindow& owner, ProgramLink& link)
    : QDialog(&owner), tabs_(new QTabWidget(this)) {
    setModal(true);
    // The pages' own boxes stack over this dialog and carry the main window's title.
    boxes_.setTitleSource(&owner);
    boxes_.setAnswerAtOnce(owner.messageBoxes().answersAtOnce());

    LinkContext& context = link.context();
    // A language switch relabels the main window first, then this dialog and its pages.
    modePage_ = new ModePage(tabs_, context, boxes_, [this, &owner](Language language) {
        owner.switchLanguage(language);
        relabel();
    });
    libraryPage_ = new LibraryPage(tabs_, context, link.folders(), boxes_);
    connectionPage_ = new ConnectionPage(
        tabs_, context, {link.folders(), link.transportKind(), link.baudRate()}, boxes_);
    // Captions stay empty here because relabel sets them by the TAB_ indices, so the order of
    // these calls must match those constants.
    tabs_->addTab(modePage_, QString());
    tabs_->addTab(libraryPage_, QString());
    tabs_->addTab(connectionPage_, QString());
    tabs_->setCurrentIndex(TAB_MODES);
    relabel();
    (new QVBoxLayout(this))->addWidget(tabs_);
}

void SystemDialog::relabel() {
    setWindowTitle(uiText(TEXT_SYSTEM_CAPTION));
    tabs_->setTabText(TAB_MODES, uiText(TEXT_TAB_MODES));
    tabs_->setTabText(TAB_LIBRARY, uiText(TEXT_TAB_LIBRARY));
    tabs_->setTabText(TAB_CONNECTION, uiText(TEXT_TAB_CONNECTION));
    modePage_->relabel();
    libraryPage_->relabel();
    connectionPage_->relabel();
}

}  // namespace tq370

/*
 * Builds and shows the program's modal message boxes, with button captions in a chosen language.
 * ask calls build, runs the box modally and reports whether the accepting default button was
 * clicked. When answering at once, ask prints the text to standard error and answers true without
 * building a box.
 */
#include "message_boxes.h"

#include <QPushButton>

#include <cstdio>

#include "text/program_texts.h"

namespace tq370 {
namespace {

// The entry's text in the given language, as a QString.
QString caption(const TextEntry& entry, Language language) {
    return QString::fromUtf8(entry.in(language));
}

}  // namespace

std::unique_ptr<QMessageBox> MessageBoxes::build(const QString& text, const QString& title,
                                                 BoxButtons buttons,
                                                 std::optional<Language> language) const {
    // The title is read when the box is built: an empty caption takes the title source's window
    // title, or the owner's when no title source is set. Ok gives one button, OkCancel and YesNo
    // two, and the accepting button is always the default.
    const Language buttonLanguage = language.value_or(currentLanguage());
    auto box = std::make_unique<QMessageBox>(owner_);
    const QWidget* titled = titleSource_ ? titleSource_.data() : owner_.data();
    box->setWindowTitle(title.isEmpty() && titled ? titled->windowTitle() : title);
    box->setText(text);
    box->setTextFormat(Qt::PlainText);
    const bool yesNo = buttons == BoxButtons::YesNo;
    QPushButton* accept =
        box->addButton(caption(yesNo ? TEXT_BUTTON_YES : TEXT_BUTTON_OK, buttonLanguage),
                       yesNo ? QMessageBox::YesRole : QMessageBox::AcceptRole);
    if (buttons != BoxButtons::Ok) {
        box->addButton(caption(yesNo ? TEXT_BUTTON_NO : TEXT_BUTTON_CANCEL, buttonLanguage),
                       yesNo ? QMessageBox::NoRole : QMessageBox::RejectRole);
    }
    box->setDefaultButton(accept);
    return box;
}

bool MessageBoxes::ask(const QString& text, const QString& caption, BoxButtons buttons,
                       std::optional<Language> language) {
    // Every kind of box, Yes/No included, answers true here without waiting for anyone.
    if (answerAtOnce_) {
        std::fprintf(stderr, "tq370: %s\n", text.toUtf8().constData());
        return true;
    }
    auto box = build(text, caption, buttons, language);
    box->exec();
    // True only when the clicked button is the accepting default; any other button, or none, gives
    // false.
    QAbstractButton* accept = box->defaultButton();
    return box->clickedButton() == accept;
}

}  // namespace tq370

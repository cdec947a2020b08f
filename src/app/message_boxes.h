#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "text/language.h"

namespace tq370 {

enum class BoxButtons { Ok, OkCancel, YesNo };

// The program's message boxes: modal, owned by the main window, with the main window's
// title as caption when they bring none, and buttons captioned in the language of the text
// (by default the current language; a text that exists in one language only brings its
// own). UI thread only.
class MessageBoxes {
public:
    explicit MessageBoxes(QWidget* owner) : owner_(owner) {}

    // Shows the box and waits for the user; true for OK or Yes.
    bool ask(const QString& text, const QString& caption = {}, BoxButtons buttons = BoxButtons::Ok,
             std::optional<Language> language = std::nullopt);

    // The box ask shows, not yet shown; its accepting button (OK or Yes) is the default.
    std::unique_ptr<QMessageBox> build(const QString& text, const QString& caption,
                                       BoxButtons buttons,
                                       std::optional<Language> language = std::nullopt) const;

    // The window whose title a box that brings no caption takes at the moment it is shown
    // (a dialog's boxes take the main window's); by default the owner.
    void setTitleSource(QWidget* window) { titleSource_ = window; }

    // For tests of the whole program: every box is answered with OK or Yes at once, and
    // its text goes to standard error instead.
    void setAnswerAtOnce(bool answerAtOnce) { answerAtOnce_ = answerAtOnce; }
    bool answersAtOnce() const { return answerAtOnce_; }

private:
    QPointer<QWidget> owner_;
    QPointer<QWidget> titleSource_;
    bool answerAtOnce_ = false;
};

}  // namespace tq370

#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>

#include "app/system_dialog.h"
#include "eq_fixture.h"
#include "ui/ui_harness.h"
#include "window_actions.h"

namespace tq370::test {

// Answers the next message box that opens while it exists, with the box's accepting
// button (OK, Yes) or the other one, and keeps what the box said.
class BoxWatch {
public:
    explicit BoxWatch(bool accept = true) : accept_(accept) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
        poll_.start(POLL_MS);
    }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    bool shown = false;
    QString text;
    QString caption;

private:
    static constexpr int POLL_MS = 5;
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll_.stop();
        shown = true;
        text = box->text();
        caption = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) {
            if ((b == box->defaultButton()) == accept_) {
                b->click();
                return;
            }
        }
    }

    bool accept_;
    QTimer poll_;
};

// The system dialog over the main window (nothing written yet, as EqFixture leaves it),
// not shown; its pages' boxes are real ones that a test answers (BoxWatch).
class SystemDialogFixture : public EqFixture {
protected:
    std::unique_ptr<SystemDialog> openSystemDialog() {
        auto dialog = std::make_unique<SystemDialog>(*window, *link);
        dialog->messageBoxes().setAnswerAtOnce(false);
        return dialog;
    }
    LinkContext& context() { return link->context(); }
};

}  // namespace tq370::test

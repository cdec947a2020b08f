/*
 * Turns the link engine's host callbacks into work for the main window. Register reports are
 * marked in a shared ChangedRegisters set, and a redraw message is posted when marking returns
 * true. The status, WiFi-choice and message-box calls run a send on the window's thread through
 * callOnUiThread, which holds the link thread until the window answers or the stop token fires.
 * Read-back reports, captions and finished jobs are queued without waiting. Progress calls go
 * straight to the progress window.
 */
#include "app/gui_link_host.h"

#include "app/main_window.h"
#include "app/ui_call.h"
#include "app/window_messages.h"
#include "controls/progress_window.h"
#include "link/progress_text.h"
#include "text/language.h"

namespace tq370 {

GuiLinkHost::GuiLinkHost(MainWindow& window, ProgressWindow& progress)
    : window_(window), progress_(progress) {}

void GuiLinkHost::registerChanged(int reg) {
    // Posting only when mark returns true lets a burst of reports share one
    // WM_SHOW_CHANGED_REGISTERS; the window drains the set through changedRegisters().
    if (changed_.mark(reg)) MessageWindow::post(&window_, WM_SHOW_CHANGED_REGISTERS, 0, 0);
}

void GuiLinkHost::linkStatus(LinkStatus status, std::stop_token stop) {
    // A pointer copy is captured rather than window_, so the lambda that runs on the UI thread
    // does not hold this.
    MainWindow* window = &window_;
    callOnUiThread<LResult>(
        window,
        [window, status] {
            return MessageWindow::send(window, WM_LINK_NOTIFY, LINK_NOTIFY_STATUS,
                                       static_cast<LParam>(status));
        },
        std::move(stop));
}

void GuiLinkHost::chooseWifiProcessor(int count, std::stop_token stop) {
    MainWindow* window = &window_;
    callOnUiThread<LResult>(
        window,
        [window, count] {
            return MessageWindow::send(window, WM_LINK_NOTIFY, LINK_NOTIFY_WIFI_CHOICE, count);
        },
        std::move(stop));
}

MessageAnswer GuiLinkHost::messageBox(const MessageRequest& request, std::stop_token stop) {
    MainWindow* window = &window_;
    // The strings are converted here, on the link thread, so the lambda carries its own QString
    // copies rather than the caller's request.
    const QString text = QString::fromStdString(request.text);
    const QString caption = QString::fromStdString(request.caption);
    const BoxButtons buttons =
        request.buttons == MessageButtons::OkCancel ? BoxButtons::OkCancel : BoxButtons::Ok;
    // The buttons speak the language the text was sent in (an English-only hint, say).
    const std::optional<Language> language = languageFromId(request.languageId);
    const auto accepted = callOnUiThread<bool>(
        window,
        [window, text, caption, buttons, language] {
            return window->messageBoxes().ask(text, caption, buttons, language);
        },
        std::move(stop));
    // An empty optional means callOnUiThread gave no value, as when the engine is stopped before
    // the box is answered. True maps to Ok and false to Cancel.
    if (!accepted) return MessageAnswer::Abandoned;
    return *accepted ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

// Opens the window at position 0 of range steps, with the task's text in the current language.
void GuiLinkHost::showProgress(ProgressTask task, int range) {
    progress_.open();
    progress_.setProgressTotal(range);
    progress_.setProgress(QString::fromStdString(progressFormat(task, currentLanguage())), {}, 0);
}

void GuiLinkHost::setProgress(int position) {
    progress_.setProgress(position);
}

void GuiLinkHost::hideProgress() {
    progress_.closeProgress();
}

// The queued call copies the report into the lambda and returns at once; the UI thread's event
// loop shows it later.
void GuiLinkHost::readBackFinished(const ReadBackReport& report) {
    MainWindow* window = &window_;
    QMetaObject::invokeMethod(
        window, [window, report] { window->showReadBack(report); }, Qt::QueuedConnection);
}

void GuiLinkHost::setCaption(const std::string& caption) {
    MainWindow* window = &window_;
    QMetaObject::invokeMethod(
        window,
        [window, caption = QString::fromStdString(caption)] { window->setCaption(caption); },
        Qt::QueuedConnection);
}

// The job kind travels in WParam, and success travels as 1 or 0 in LParam.
void GuiLinkHost::jobFinished(const JobOutcome& outcome) {
    MessageWindow::post(&window_, WM_JOB_FINISHED, static_cast<WParam>(outcome.job),
                        outcome.succeeded() ? 1 : 0);
}

}  // namespace tq370

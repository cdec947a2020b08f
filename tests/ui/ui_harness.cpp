/*
 * Implements the UI test harness: a host window that records the messages it receives, and helpers
 * that feed synthetic mouse, wheel and key events to a widget through QApplication::sendEvent, so
 * each handler has run before the helper returns. Posted events and pending paints run only when
 * processEvents is called.
 */
#include "ui_harness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tq370::test {

MessageRecorder::MessageRecorder() {
    resize(400, 300);
}

LResult MessageRecorder::handleMessage(unsigned message, WParam wParam, LParam lParam) {
    // Records each message with the calling thread's id, so tests can check which thread delivered
    // it, and returns whatever reply the test set.
    messages.push_back({message, wParam, lParam});
    threads.push_back(std::this_thread::get_id());
    return reply;
}

void processEvents() {
    // Posted events are delivered first, then the event loop runs once for the rest, such as
    // pending paints.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
}

namespace {

void sendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    // The global position is derived from the widget, so handlers that read screen coordinates see
    // the same point.
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace

void press(QWidget& widget, QPoint at) {
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

void moveTo(QWidget& widget, QPoint at, bool buttonDown) {
    sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton,
              buttonDown ? Qt::LeftButton : Qt::NoButton);
}

void release(QWidget& widget, QPoint at) {
    // On release the button is still named, but no button remains held.
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void click(QWidget& widget, QPoint at) {
    press(widget, at);
    release(widget, at);
}

void drag(QWidget& widget, QPoint from, QPoint to) {
    press(widget, from);
    // One move through the midpoint, with the left button held, before reaching the end.
    moveTo(widget, (from + to) / 2, true);
    moveTo(widget, to, true);
    release(widget, to);
}

void wheel(QWidget& widget, QPoint at, int notches) {
    QWheelEvent event(QPointF(at), widget.mapToGlobal(QPointF(at)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&widget, &event);
}

void key(QWidget& widget, int qtKey, Qt::KeyboardModifiers modifiers) {
    QKeyEvent down(QEvent::KeyPress, qtKey, modifiers);
    QApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, modifiers);
    QApplication::sendEvent(&widget, &up);
}

void typeText(QWidget& widget, const QString& text) {
    for (const QChar c : text) {
        // Sends only key presses carrying the character as text, with key code 0 and no release.
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &down);
    }
}

void focus(QWidget& widget) {
    QWidget* window = widget.window();
    window->show();
    // The window has to be shown and active for setFocus to take effect; processEvents then
    // delivers the focus events.
    QApplication::setActiveWindow(window);
    widget.setFocus(Qt::OtherFocusReason);
    processEvents();
}

int firstDifference(const QImage& a, const QImage& b, int y, int from) {
    // Compares only the columns both images have; row y must exist in both.
    const int width = std::min(a.width(), b.width());
    for (int x = from; x < width; ++x) {
        if (a.pixel(x, y) != b.pixel(x, y)) return x;
    }
    return -1;
}

}  // namespace tq370::test

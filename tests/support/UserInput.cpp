/*
 * Sends mouse and keyboard input through the top-level window's native handle with QTest. Each
 * mouse helper maps the control's point into the top-level window, moves the pointer there,
 * performs its action and then processes pending events. Key input goes to the same window handle,
 * and testclock fires a timer's timeout directly.
 */
#include "support/UserInput.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace userinput {

namespace {

struct Target {
    QWindow* window;
    QPoint pos;
};

Target target(QWidget* control, QPoint at)
{
    QWidget* top = control->window();
    // winId creates the native window when there is none, so windowHandle is not null below.
    if (!top->windowHandle())
        top->winId();
    // A null point means the centre: for example, a 100 by 20 control is hit at (49, 9).
    if (at.isNull())
        at = control->rect().center();
    return {top->windowHandle(), control->mapTo(top, at)};
}

void settle()
{
    QCoreApplication::processEvents();
}

}  // namespace

// The pointer moves to the control's place, then `act` happens there.
template <typename Act> void atPlace(QWidget* control, QPoint at, Act act)
{
    const Target t = target(control, at);
    QTest::mouseMove(t.window, t.pos);
    act(t.window, t.pos);
    settle();
}

void moveTo(QWidget* control, QPoint at)
{
    atPlace(control, at, [](QWindow*, QPoint) {});
}

void press(QWidget* control, QPoint at)
{
    atPlace(control, at, [](QWindow* w, QPoint p) { QTest::mousePress(w, Qt::LeftButton, {}, p); });
}

void release(QWidget* control, QPoint at)
{
    atPlace(control, at, [](QWindow* w, QPoint p) { QTest::mouseRelease(w, Qt::LeftButton, {}, p); });
}

void click(QWidget* control, QPoint at, Qt::MouseButton button)
{
    atPlace(control, at, [button](QWindow* w, QPoint p) { QTest::mouseClick(w, button, {}, p); });
}

void doubleClick(QWidget* control, QPoint at)
{
    atPlace(control, at, [](QWindow* w, QPoint p) { QTest::mouseDClick(w, Qt::LeftButton, {}, p); });
}

void drag(QWidget* control, QPoint from, QPoint to)
{
    // No intermediate moves are sent; the pointer jumps from `from` to `to` just before the
    // release.
    press(control, from);
    release(control, to);
}

void type(QWidget* window, const QString& text)
{
    QWindow* w = window->window()->windowHandle();
    for (const QChar c : text) {
        // ASCII letters and digits map to Qt keys by their uppercase code, so 'b' becomes
        // Qt::Key_B with text "b". A space becomes Key_Space, and any other character is sent as
        // Key_unknown with its text.
        const Qt::Key code = c.isLetterOrNumber() && c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode())
            : c == QLatin1Char(' ')                                     ? Qt::Key_Space
                                                                        : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, w, code, QString(c), Qt::NoModifier);
    }
    settle();
}

void key(QWidget* window, Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window->window()->windowHandle(), k, modifiers);
    settle();
}

void typeInto(QWidget* control, const QString& text)
{
    click(control);
    type(control, text);
}

}  // namespace userinput

namespace testclock {

void tick(QObject* timer, int times)
{
    for (int i = 0; i < times; ++i) {
        // The timeout signal is emitted on the timer, whether or not it is running, and pending
        // events are then processed once per tick.
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        QCoreApplication::processEvents();
    }
}

}  // namespace testclock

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
    if (!top->windowHandle())
        top->winId();
    if (at.isNull())
        at = control->rect().center();
    return {top->windowHandle(), control->mapTo(top, at)};
}

void settle()
{
    QCoreApplication::processEvents();
}

}  // namespace

void moveTo(QWidget* control, QPoint at)
{
    const Target t = target(control, at);
    QTest::mouseMove(t.window, t.pos);
    settle();
}

void click(QWidget* control, QPoint at, Qt::MouseButton button)
{
    const Target t = target(control, at);
    QTest::mouseMove(t.window, t.pos);
    QTest::mouseClick(t.window, button, {}, t.pos);
    settle();
}

void press(QWidget* control, QPoint at)
{
    const Target t = target(control, at);
    QTest::mouseMove(t.window, t.pos);
    QTest::mousePress(t.window, Qt::LeftButton, {}, t.pos);
    settle();
}

void release(QWidget* control, QPoint at)
{
    const Target t = target(control, at);
    QTest::mouseRelease(t.window, Qt::LeftButton, {}, t.pos);
    settle();
}

void drag(QWidget* control, QPoint from, QPoint to)
{
    press(control, from);
    const Target t = target(control, to);
    QTest::mouseMove(t.window, t.pos);
    QTest::mouseRelease(t.window, Qt::LeftButton, {}, t.pos);
    settle();
}

void doubleClick(QWidget* control, QPoint at)
{
    const Target t = target(control, at);
    QTest::mouseMove(t.window, t.pos);
    QTest::mouseDClick(t.window, Qt::LeftButton, {}, t.pos);
    settle();
}

void type(QWidget* window, const QString& text)
{
    QWindow* w = window->window()->windowHandle();
    for (const QChar c : text) {
        const Qt::Key code = c.isLetterOrNumber() && c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode())
                             : c == QLatin1Char(' ')                     ? Qt::Key_Space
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
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        QCoreApplication::processEvents();
    }
}

}  // namespace testclock

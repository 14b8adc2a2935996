#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QObject;
class QWidget;

// Input as the running window receives it: through the window system to the
// top-level window, which hands it to the widget under the pointer or to the focus
// widget. Every forwarding widget and event filter on the way takes part, as they do
// for a reader at the screen. (Calling a handler, or sending an event straight to an
// inner widget, tests that handler, not the window.)
namespace userinput {

// A mouse click or double click at the control's place: its centre, or `at` (not 0,0) in the
// control's own coordinates. Whatever lies on top of the control there gets it.
void click(QWidget* control, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton);
void doubleClick(QWidget* control, QPoint at = {});
// A button held down at one place and let go at another (a drag, a selection).
void drag(QWidget* control, QPoint from, QPoint to);
void press(QWidget* control, QPoint at = {});
void release(QWidget* control, QPoint at = {});
// The pointer moves onto the control's place (enter and leave events on the way).
void moveTo(QWidget* control, QPoint at = {});

// Focuses the control with a click, as a reader would, then types the text.
void typeInto(QWidget* control, const QString& text);
// Keys and text to the focus widget of the control's window.
void type(QWidget* window, const QString& text);
void key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace userinput

// Timers tick when the test says so: the timer's timeout reaches its handlers as a
// real tick would.
namespace testclock {
void tick(QObject* timer, int times = 1);
}

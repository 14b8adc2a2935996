#pragma once

#include <QAccessible>
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// What a screen reader learns of the controls that Qt cannot describe by itself:
// labels and picture areas that act as buttons, tabs or links when clicked, a picture
// split into several click areas, a frame whose width shows progress. Such a control
// gets a role, a name and a press action that delivers a mouse click to the control,
// so that activating it over the accessibility bus runs the same event filters and
// handlers as a reader's click. The keyboard reaches it too: Tab stops at it, a ring
// shows it has the focus, Space or Enter presses it (the arrow keys choose among a
// picture's areas). The first control marked installs the interfaces.
namespace accessible {

enum class Press { Click, DoubleClick };

// The control acts as a button (or a page tab, a link) when clicked. Without a name it
// is called by its text (labels) or else by its tooltip.
void asButton(QWidget* control, const QString& name = {}, QAccessible::Role role = QAccessible::Button,
              Press press = Press::Click);

// The control is a picture whose areas act as page tabs: each area is told by its
// name, and pressing it clicks the control at the area's centre.
struct Area {
    QString name;
    QRect rect;  // within the control, in pixels
};
void setAreas(QWidget* control, const QString& name, const QList<Area>& areas);

// Where a marked control shows, when that is only part of it (a tab drawn on the
// banner behind a taller click area): the focus ring goes round that part, and the
// keyboard presses its middle.
void setShownArea(QWidget* control, QRect area);

// The control shows a value out of a maximum (a progress bar drawn as a growing
// frame); readers are told when it changes.
void setValue(QWidget* control, int value, int maximum);

}  // namespace accessible

/*
 * Keeps one mark per marked control in a hash keyed by the control, removes the mark when the
 * control is destroyed, and serves it to screen readers and to the keyboard. A factory installed
 * once turns each marked widget into a MarkedControl. That interface reads role, name, press
 * action and value from the mark, and exposes picture areas as PictureArea children registered on
 * demand. A shared event filter lets Tab, the arrow keys and the press keys act on the same mark,
 * and it draws the focus ring. Presses from the bus and from the keyboard both end in click, which
 * posts synthetic mouse events to the control.
 */
#include "common/AccessibleControls.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace accessible {

namespace {

// What a control was marked with. Kept aside rather than in properties of the control:
// a property change is an event, and the control's event filters may belong to a
// panel still being built.
struct Mark {
    QAccessible::Role role = QAccessible::NoRole;
    int press = 0;  // 0: none, else Press + 1
    // A non-empty list makes the control a picture whose keys and presses act on one area at a
    // time.
    QList<Area> areas;
    int currentArea = 0;  // the area the keyboard presses
    QRect shown;          // where the control shows, when not its whole rectangle
    // value stays invalid until setValue is called, and only after that is the value interface
    // offered.
    QVariant value, maximum;
};

QHash<const QObject*, Mark>& marks()
{
    // One hash serves the whole program; mark removes an entry when its control is destroyed, so a
    // reused address never inherits an old mark.
    static QHash<const QObject*, Mark> all;
    return all;
}

Mark markOf(const QObject* control)
{
    // Returns a copy of the mark, or a default Mark with no role, press or areas for an unmarked
    // control.
    return marks().value(control);
}

bool isMarked(const QObject* control)
{
    return marks().contains(control);
}

// A click (or double click) with the left button at `at` within the control, sent
// once the bus call that asked for it has returned: what the click starts may run
// long or open a dialog.
void click(QWidget* control, QPoint at, Press press)
{
    // The timer belongs to the control, and the QPointer lets each send skip a control that was
    // destroyed or disabled in the meantime, even between press and release.
    QTimer::singleShot(0, control, [target = QPointer<QWidget>(control), at, press] {
        const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            if (!target || !target->isEnabled())
                return;
            // The point is given within the control, within its window and on screen. A double
            // click is sent as press, release, double click, release.
            QMouseEvent e(type, QPointF(at), QPointF(target->mapTo(target->window(), at)),
                          QPointF(target->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &e);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        if (press == Press::DoubleClick) {
            send(QEvent::MouseButtonDblClick, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, Qt::NoButton);
        }
    });
}

QList<Area> areasOf(const QWidget* control)
{
    return markOf(control).areas;
}

// One area of a picture: no object of its own, so its parent keeps it registered.
class PictureArea : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PictureArea(QWidget* control, int index) : control_(control), index_(index) { }

    // An area becomes invalid once its control is gone or setAreas has shrunk the list below its
    // index; every query then returns an empty answer.
    bool isValid() const override { return control_ && index_ < areasOf(control_).size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return control_ ? control_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(control_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return area().name;
        if (t == QAccessible::Description)
            return control_->toolTip();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = area().rect;
        // Areas are stored in control pixels and reported in screen coordinates.
        return QRect(control_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!control_ || !control_->isVisible())
            s.invisible = true;
        if (control_ && !control_->isEnabled())
            s.disabled = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        // The press action is offered only while the control is enabled, and it clicks the centre
        // of the area.
        return isValid() && control_->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid() && control_->isEnabled())
            click(control_, area().rect.center(), Press::Click);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    Area area() const { return areasOf(control_).at(index_); }

    QPointer<QWidget> control_;
    int index_;
};

// A marked control: its role, name and press action come from what marked it.
class MarkedControl : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit MarkedControl(QWidget* w) : QAccessibleWidget(w) { }
    ~MarkedControl() override
    {
        for (QAccessible::Id id : std::as_const(areaIds_))
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override { return markOf(widget()).role; }

    QString text(QAccessible::Text t) const override
    {
        // A name set on the control wins. Otherwise a label's text is used, made plain if it looks
        // like rich text, and failing that the tooltip.
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget()))
                s = Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                       : label->text();
            s = s.trimmed();
            if (s.isEmpty())
                s = widget()->toolTip();
        } else if (t == QAccessible::Description && s == text(QAccessible::Name)) {
            s.clear();  // a tooltip that serves as the name is not said twice
        }
        return s;
    }

    // Areas follow the widget children: with 2 child widgets and 3 areas, indexes 2 to 4 are areas
    // 0 to 2.
    int childCount() const override { return QAccessibleWidget::childCount() + int(areasOf(widget()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const int area = index - widgets;
        if (area >= areasOf(widget()).size())
            return nullptr;
        // Interfaces are registered in order up to the one requested, and their ids are kept so an
        // area always answers with the same interface; the destructor deletes them.
        while (areaIds_.size() <= area)
            areaIds_.append(QAccessible::registerAccessibleInterface(new PictureArea(widget(), int(areaIds_.size()))));
        return QAccessible::accessibleInterface(areaIds_.at(area));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < areaIds_.size(); ++i)
            if (QAccessible::accessibleInterface(areaIds_.at(i)) == child)
                return QAccessibleWidget::childCount() + i;
        return QAccessibleWidget::indexOfChild(child);
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface && markOf(widget()).value.isValid())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // The press action goes first among the widget's actions.
        if (pressing() && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction() && pressing() && widget()->isEnabled())
            click(widget(), widget()->rect().center(), Press(markOf(widget()).press - 1));
        else
            QAccessibleWidget::doAction(name);
    }

    QVariant currentValue() const override { return markOf(widget()).value; }
    // The value is read-only over the bus; the minimum of 0 and step of 1 match setValue's
    // integers.
    void setCurrentValue(const QVariant&) override { }
    QVariant maximumValue() const override { return markOf(widget()).maximum; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    bool pressing() const { return markOf(widget()).press > 0; }

    mutable QList<QAccessible::Id> areaIds_;
};

QAccessibleInterface* marked(const QString&, QObject* object)
{
    auto* w = qobject_cast<QWidget*>(object);
    // Returning null for anything that is not a marked widget lets Qt go on to its other
    // factories.
    if (!w || !isMarked(w))
        return nullptr;
    return new MarkedControl(w);
}

// Installed after the application's own factories, so that it is asked first.
void installOnce()
{
    // The static initialiser runs once, so however many controls are marked, the factory is
    // installed a single time.
    static const bool installed = [] {
        QAccessible::installFactory(marked);
        return true;
    }();
    Q_UNUSED(installed);
}

QRect pressedArea(const QWidget* control)
{
    // With areas, this is the current area; an index outside the list gives an empty rectangle.
    // Without areas it is the shown part if one was set, or else the whole control.
    const Mark m = markOf(control);
    if (!m.areas.isEmpty())
        return m.areas.value(m.currentArea).rect;
    return m.shown.isValid() ? m.shown : control->rect();
}

// The keyboard reaches a marked control as the pointer does: Tab stops at it, Space or
// Enter presses it, the arrow keys choose among a picture's areas. While it has the
// focus, a ring drawn over it (or over its area) says so.
class KeyboardReach : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // The repaint makes the ring appear or go away.
            control->update();
            break;
        case QEvent::Paint:
            if (control->hasFocus()) {
                paintWithRing(control, event);
                return true;
            }
            break;
        case QEvent::KeyPress:
            return keyPress(control, static_cast<QKeyEvent*>(event));
        default:
            break;
        }
        return false;
    }

private:
    // The control paints itself first (every other filter sees the event as usual).
    void paintWithRing(QWidget* control, QEvent* event)
    {
        // The filter steps aside while the event is sent again, so the control paints without this
        // filter catching the resend. The ring then goes on top, inset by one pixel so the 2-pixel
        // pen stays inside.
        control->removeEventFilter(this);
        QCoreApplication::sendEvent(control, event);
        control->installEventFilter(this);
        QPainter painter(control);
        painter.setPen(QPen(control->palette().color(QPalette::Highlight), 2, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(pressedArea(control)).adjusted(1, 1, -1, -1));
    }

    static bool keyPress(QWidget* control, const QKeyEvent* key)
    {
        // With any modifier other than the keypad's, the key is left to the control.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        Mark& m = marks()[control];
        const int step = key->key() == Qt::Key_Left || key->key() == Qt::Key_Up ? -1
            : key->key() == Qt::Key_Right || key->key() == Qt::Key_Down         ? 1
                                                                                : 0;
        if (step && !m.areas.isEmpty()) {
            // The arrows wrap round: with 3 areas, Left from area 0 gives (0 - 1 + 3) % 3 = 2.
            m.currentArea = (m.currentArea + step + int(m.areas.size())) % int(m.areas.size());
            control->update();
            return true;
        }
        const bool press = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // A press key on a control with neither areas nor a press action is left to the control.
        // An area is always a single click, while a plain control gets its own kind of press.
        if (!press || (m.areas.isEmpty() && m.press == 0))
            return false;
        click(control, pressedArea(control).center(), m.areas.isEmpty() ? Press(m.press - 1) : Press::Click);
        return true;
    }
};

void reachByKeyboard(QWidget* control)
{
    // A single filter object serves every control and lasts as long as the program.
    static KeyboardReach* reach = new KeyboardReach;
    // With Tab focus only, Tab stops at the control but a mouse click does not give it the focus.
    control->setFocusPolicy(Qt::TabFocus);
    control->installEventFilter(reach);
}

Mark& mark(QWidget* control)
{
    installOnce();
    if (!isMarked(control)) {
        QObject::connect(control, &QObject::destroyed, [control] { marks().remove(control); });
        marks().insert(control, {});
        // An interface made before the mark (a caption set while the control was being
        // built) gives way to the marked one.
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control);
        // A cached interface that is not a MarkedControl is deleted, so the next query reaches the
        // factory.
        if (made && !dynamic_cast<MarkedControl*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    return marks()[control];
}

}  // namespace

void asButton(QWidget* control, const QString& name, QAccessible::Role role, Press press)
{
    // A control that is already marked already has the keyboard filter, so the filter is installed
    // only at the first mark.
    const bool marked = isMarked(control);
    Mark& m = mark(control);
    m.role = role;
    m.press = int(press) + 1;
    // Without a name, text() falls back to the label's text or the tooltip.
    if (!name.isEmpty())
        control->setAccessibleName(name);
    if (!marked)
        reachByKeyboard(control);
}

void setAreas(QWidget* control, const QString& name, const QList<Area>& areas)
{
    const bool marked = isMarked(control);
    Mark& m = mark(control);
    m.role = QAccessible::PageTabList;
    m.areas = areas;
    // currentArea is kept inside the new list: 4 becomes 1 with two new areas, and an empty list
    // gives 0.
    m.currentArea = std::clamp(m.currentArea, 0, std::max(0, int(areas.size()) - 1));
    control->setAccessibleName(name);
    if (!marked)
        reachByKeyboard(control);
}

void setShownArea(QWidget* control, QRect area)
{
    mark(control).shown = area;
    // The repaint moves the focus ring to the new part.
    control->update();
}

void setValue(QWidget* control, int value, int maximum)
{
    const bool marked = isMarked(control);
    Mark& m = mark(control);
    // A control first marked here becomes a progress bar, while one already marked keeps its role.
    if (!marked)
        m.role = QAccessible::ProgressBar;
    const bool changed = m.value != QVariant(value);
    m.value = value;
    m.maximum = maximum;
    // Readers are told only when the value differs and an accessibility client is active.
    if (changed && QAccessible::isActive()) {
        QAccessibleValueChangeEvent e(control, value);
        QAccessible::updateAccessibility(&e);
    }
}

}  // namespace accessible

#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

// Calls a function on every event of one type that reaches the watched object: clicks
// and pointer moves of controls that have no signal for them (labels, picture areas).
// The event goes on to the control, and from there to its parents, unless the hook
// `consumes` it (a click on a link is not also a click on the panel under it).
class EventHook : public QObject {
public:
    enum Passing { PassOn, Consume };

    EventHook(QObject* watched, QEvent::Type type, std::function<void(QEvent*)> onEvent, Passing passing = PassOn)
        : QObject(watched), type_(type), onEvent_(std::move(onEvent)), passing_(passing)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_) {
            onEvent_(event);
            if (passing_ == Consume)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void(QEvent*)> onEvent_;
    Passing passing_;
};

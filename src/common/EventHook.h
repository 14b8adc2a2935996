#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

// Calls a function on every event of one type that reaches the watched object, and
// lets the event go on: clicks and pointer moves of controls that have no signal for
// them (labels, picture areas).
class EventHook : public QObject {
public:
    EventHook(QObject* watched, QEvent::Type type, std::function<void(QEvent*)> onEvent)
        : QObject(watched), type_(type), onEvent_(std::move(onEvent))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_)
            onEvent_(event);
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void(QEvent*)> onEvent_;
};

/*
 * Clears the upper vector register halves before every event is delivered, then dispatches
 * normally.
 */
#include "startup/Application.h"

#include "common/VectorState.h"

bool Application::notify(QObject* receiver, QEvent* event)
{
    vectorstate::clearUpperHalves();
    return QApplication::notify(receiver, event);
}

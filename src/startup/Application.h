#pragma once

#include <QApplication>

// The program's application object: every event starts its handling with the vector
// registers cleared (see common/VectorState.h), whatever was drawn before it.
class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) { }

    bool notify(QObject* receiver, QEvent* event) override;
};

#pragma once

#include <QMainWindow>

class Program;
class Dialogs;

// The main window `frmmain`: it composes the panels of the subsystems.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Program& program, Dialogs& dialogs, QWidget* parent = nullptr);

    static QString title();

signals:
    // The window is shown and its first view is ready to be looked at.
    void ready();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Program& program_;
    Dialogs& dialogs_;
    bool readySent_ = false;
};

#pragma once

#include "startup/Options.h"

#include "startup/ProgramStart.h"

#include <QObject>
#include <future>
#include <memory>

class ControlMap;
class Dialogs;
class SplashWindow;
class MainWindow;
class Program;
class ProgramLauncher;

// The run of the program: splash, start-up, then the main window. In screenshot
// mode it saves the main window once it is ready and quits.
class OrluneApp : public QObject {
    Q_OBJECT
public:
    OrluneApp(Options options, QString dataRoot);
    // With the message boxes answered by `dialogs` (tests).
    OrluneApp(Options options, QString dataRoot, std::unique_ptr<Dialogs> dialogs);
    ~OrluneApp() override;

    // Shows the splash; the rest follows from its signals.
    void start();
    // A later start's request: the window comes to the front and opens the record
    // `code` (when not empty), at once or as soon as the window is ready.
    void request(const QString& code);
    // Ends the run as the window's close button does (settings written), from any step.
    void quit();

signals:
    // The main window is shown and its first view is ready.
    void mainWindowReady();

private:
    void activate();
    // The data opened by the activation; false (after the message) when it failed.
    bool programReady();
    void failStart(const QString& detail);
    void sweepTemporaries();
    void loadMain();
    void showMain();
    void takeScreenshot();
    void openRequestedRecord();
    void openCode(const QString& code);
    bool screenshotTaken_ = false;
    bool mainReady_ = false;
    bool makingMain_ = false;
    bool showWanted_ = false;
    QString pendingCode_;  // asked for before the window was ready

    Options options_;
    QString dataRoot_;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<ProgramLauncher> launcher_;
    std::future<ProgramStart> opening_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<SplashWindow> splash_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<ControlMap> controlMap_;
    std::future<void> sweeping_;  // waited for at the end of the run
};

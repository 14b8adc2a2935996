#include "startup/OrluneApp.h"

#include "common/AtomicFile.h"
#include "common/Dialogs.h"
#include "common/ProgramLauncher.h"
#include "common/ResourcePictures.h"
#include "common/ThreadPriority.h"
#include "data/Database.h"
#include "data/Program.h"
#include "search/ListSettings.h"
#include "shell/MainWindow.h"
#include "startup/ControlMap.h"
#include "startup/SplashWindow.h"
#include "viewer/DocumentView.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

namespace {
// A library may bring its own splash picture; otherwise the program draws it.
QPixmap splashPicture(const QString& dataRoot)
{
    const QString file = dataRoot + QStringLiteral("/orlune/1999282828/splash.jpg");
    QImage img;
    if (QFileInfo::exists(file) && img.load(file))
        return QPixmap::fromImage(img);
    return QPixmap::fromImage(ResourcePictures::splash());
}
}  // namespace

OrluneApp::OrluneApp(Options options, QString dataRoot)
    : OrluneApp(options, std::move(dataRoot),
                options.screenshot.isEmpty() ? std::unique_ptr<Dialogs>(std::make_unique<QtDialogs>())
                                             : std::make_unique<ScriptedDialogs>(true))
{
}

OrluneApp::OrluneApp(Options options, QString dataRoot, std::unique_ptr<Dialogs> dialogs)
    : options_(std::move(options)), dataRoot_(std::move(dataRoot)), dialogs_(std::move(dialogs)),
      launcher_(std::make_unique<SystemProgramLauncher>())
{
}

OrluneApp::~OrluneApp()
{
    controlMap_.reset();  // before the window it maps
}

void OrluneApp::start()
{
    splash_ = std::make_unique<SplashWindow>(splashPicture(dataRoot_));
    connect(splash_.get(), &SplashWindow::activated, this, &OrluneApp::activate);
    connect(splash_.get(), &SplashWindow::loadMainWindow, this, &OrluneApp::loadMain);
    connect(splash_.get(), &SplashWindow::showMainWindow, this, &OrluneApp::showMain);
    splash_->show();
}

void OrluneApp::activate()
{
    // Opening a keyed file derives its key, which takes a while: it runs beside the
    // splash's ticks and is waited for by the first tick.
    // The main window is then made at once, hidden, while the splash still shows: a
    // large first directory is read in the ticks' idle time.
    const QString root = dataRoot_;
    opening_ = std::async(std::launch::async, [root, this] {
        ProgramStart started = ProgramStart::open(root);
        QMetaObject::invokeMethod(this, &OrluneApp::loadMain, Qt::QueuedConnection);
        return started;
    });
    splash_->startTicks();
}

bool OrluneApp::programReady()
{
    if (program_)
        return true;
    if (!opening_.valid())
        return false;
    ProgramStart started = opening_.get();
    if (!started.ok()) {
        failStart(started.detail);
        return false;
    }
    program_ = std::move(started.program);
    sweepTemporaries();
    return true;
}

void OrluneApp::sweepTemporaries()
{
    // Writes killed in an earlier run left their temporary files (one may hold the
    // keys). They go once the library has opened, on a thread that gives way to the
    // window's start; a minute's age spares a write under way. The program writes no
    // deeper than one folder below orlune/; a few levels more are looked through.
    const QString library = dataRoot_ + QStringLiteral("/orlune");
    const QString config = QFileInfo(ListSettings::defaultPath()).absolutePath();
    sweeping_ = std::async(std::launch::async, [library, config] {
        lowerThisThread(19);
        atomicfile::sweep(library, 4, std::chrono::minutes(1));
        atomicfile::sweep(config, 1, std::chrono::minutes(1));
    });
}

void OrluneApp::failStart(const QString& detail)
{
    if (splash_)
        splash_->stopTicks();
    // The detail names the file that could not be opened; a key is never shown.
    std::fprintf(stderr, "orlune: %s\n", qPrintable(detail));
    dialogs_->inform(ProgramStart::failureMessage());
    QCoreApplication::exit(1);
}

void OrluneApp::loadMain()
{
    // The splash's first tick and the end of the opening both ask for the window, and
    // making it lets events run: a second request meanwhile must not make a second one.
    if (main_ || makingMain_ || !programReady())
        return;
    makingMain_ = true;
    main_ = std::make_unique<MainWindow>(*program_, *dialogs_, *launcher_);
    makingMain_ = false;
    if (auto* qt = dynamic_cast<QtDialogs*>(dialogs_.get()))
        qt->setParent(main_.get());
    connect(main_.get(), &MainWindow::ready, this, &OrluneApp::mainWindowReady);
    connect(main_.get(), &MainWindow::ready, this, [this] {
        mainReady_ = true;
        if (!pendingCode_.isEmpty())
            openCode(std::exchange(pendingCode_, QString()));
    });
    if (!options_.open.isEmpty())
        connect(main_.get(), &MainWindow::ready, this, &OrluneApp::openRequestedRecord);
    else if (!options_.screenshot.isEmpty())
        connect(main_.get(), &MainWindow::ready, this, &OrluneApp::takeScreenshot);
    if (showWanted_)
        showMain();
}

void OrluneApp::openRequestedRecord()
{
    if (!options_.screenshot.isEmpty()) {
        // The picture waits for the record's page; a record without one is taken as it is.
        connect(main_->documentView(), &DocumentView::documentComplete, this, &OrluneApp::takeScreenshot);
        QTimer::singleShot(3000, this, &OrluneApp::takeScreenshot);
    }
    openCode(options_.open);
}

void OrluneApp::openCode(const QString& code)
{
    try {
        main_->openRecord(code);
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "orlune: %s\n", qPrintable(e.message()));
    }
}

void OrluneApp::request(const QString& code)
{
    if (!mainReady_) {
        if (!code.isEmpty())
            pendingCode_ = code;
        return;
    }
    if (main_->isMinimized())
        main_->showMaximized();
    main_->raise();
    main_->activateWindow();
    if (!code.isEmpty())
        openCode(code);
}

void OrluneApp::quit()
{
    // The window's close writes what it keeps at close; closing it ends the loop.
    if (main_ && main_->isVisible())
        main_->close();
    QCoreApplication::quit();
}

void OrluneApp::showMain()
{
    // The splash's last tick may come while the window is still being made.
    showWanted_ = true;
    if (!main_)
        return;
    main_->showMaximized();
    // The splash is done with; its picture need not stay in memory. It goes once
    // the tick that asked for the window has returned.
    if (splash_) {
        splash_->hide();
        splash_.release()->deleteLater();
    }
    if (!options_.controlMap.isEmpty())
        controlMap_ = std::make_unique<ControlMap>(main_.get(), main_->tree(), options_.controlMap);
}

void OrluneApp::takeScreenshot()
{
    if (screenshotTaken_)
        return;
    screenshotTaken_ = true;
    // Let the first layout and paint settle before grabbing.
    QTimer::singleShot(50, this, [this] {
        const QPixmap shot = main_->grab();
        if (!shot.save(options_.screenshot, "PNG")) {
            std::fprintf(stderr, "orlune: cannot write %s\n", qPrintable(options_.screenshot));
            QCoreApplication::exit(1);
            return;
        }
        QCoreApplication::exit(0);
    });
}

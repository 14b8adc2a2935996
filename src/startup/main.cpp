#include "common/AtomicFile.h"
#include "common/ResourcePictures.h"
#include "startup/DataRoot.h"
#include "startup/Options.h"
#include "startup/Application.h"
#include "startup/OrluneApp.h"
#include "startup/QtTranslations.h"
#include "startup/QuitSignals.h"
#include "startup/SingleInstance.h"
#include "viewer/LayoutBudget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    // Started by the window to lay pages out within a budget: no window of its own.
    if (argc == 2 && qstrcmp(argv[1], LayoutBudget::measureOption) == 0)
        return layoutmeasure::serve(argc, argv);

    // Options first: --help and --version need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const options::Parsed parsed = options::parse(arguments, QStringLiteral(ORLUNE_VERSION));
    if (parsed.exitNow)
        return *parsed.exitNow;

    // A headless screenshot shows the window on a screen of a common desktop size. The
    // screen's description lies in the user's runtime folder only until the display
    // has read it; a run killed before that leaves one file, which the next one reuses.
    const QString screenConfig = SingleInstance::runtimeFolder() + QStringLiteral("/orlune-screen.json");
    const bool describeScreen = !parsed.options.screenshot.isEmpty() && qgetenv("QT_QPA_PLATFORM") == "offscreen"
        && atomicfile::write(screenConfig, R"({"screens": [{"name": "Orlune", "x": 0, "y": 0,
                                    "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})",
                             0600);
    if (describeScreen)
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screenConfig));

    Application app(argc, argv);
    if (describeScreen)
        QFile::remove(screenConfig);
    QApplication::setApplicationName(QStringLiteral("orlune"));
    QApplication::setApplicationVersion(QStringLiteral(ORLUNE_VERSION));
    const std::unique_ptr<QTranslator> qtTexts = qttranslations::load(QLocale::system());
    if (qtTexts)
        QApplication::installTranslator(qtTexts.get());

    QGuiApplication::setDesktopFileName(QStringLiteral("orlune"));  // ties the window to orlune.desktop
    QApplication::setWindowIcon(ResourcePictures::appIconSet());

    // A second start hands its record (or only a "come to the front") to the running
    // window and ends at once with status 0; a headless picture asks nothing of it.
    SingleInstance instance;
    if (!instance.acquire()) {
        if (parsed.options.screenshot.isEmpty() && !instance.handOver(parsed.options.open))
            std::fprintf(stderr, "orlune: the running Orlune did not answer\n");
        return 0;
    }

    OrluneApp orlune(parsed.options, dataroot::resolve(dataroot::currentInputs(parsed.options.dataRoot)));
    QObject::connect(&instance, &SingleInstance::requested, &orlune, &OrluneApp::request);
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::received, &orlune, &OrluneApp::quit);
    // Everything runs inside the event loop, so that the run can end it at any step.
    QTimer::singleShot(0, &orlune, &OrluneApp::start);
    return QApplication::exec();
}

#include "startup/DataRoot.h"
#include "startup/Options.h"
#include "startup/OrluneApp.h"
#include "startup/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTimer>

int main(int argc, char** argv)
{
    // Options first: --help and --version need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const options::Parsed parsed = options::parse(arguments, QStringLiteral(ORLUNE_VERSION));
    if (parsed.exitNow)
        return *parsed.exitNow;

    // A headless screenshot shows the window on a screen of a common desktop size.
    QTemporaryFile screenConfig(QDir::tempPath() + QStringLiteral("/orlune-screen-XXXXXX.json"));
    if (!parsed.options.screenshot.isEmpty() && qgetenv("QT_QPA_PLATFORM") == "offscreen" && screenConfig.open()) {
        screenConfig.write(R"({"screens": [{"name": "Orlune", "x": 0, "y": 0, "width": 1366, "height": 768,
                              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screenConfig.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screenConfig.fileName()));
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orlune"));
    QApplication::setApplicationVersion(QStringLiteral(ORLUNE_VERSION));

    // A second start ends at once, silently, without opening anything.
    SingleInstance instance;
    if (!instance.acquire())
        return 0;

    OrluneApp orlune(parsed.options, dataroot::resolve(dataroot::currentInputs(parsed.options.dataRoot)));
    // Everything runs inside the event loop, so that the run can end it at any step.
    QTimer::singleShot(0, &orlune, &OrluneApp::start);
    return QApplication::exec();
}

#include "library/LibraryBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {

const char* usage =
    "Usage: orlune-lib make DIR [options]\n"
    "\n"
    "Writes a complete Orlune data root into DIR: the encrypted data files with the\n"
    "sample library, its pages, pictures and programs, and orlune/keys.ini (mode 0600)\n"
    "with the keys of the data files.\n"
    "\n"
    "Options:\n"
    "  --synthetic N        add N generated records with pages to every center\n"
    "  --source DIR         library sources (default: the project's library/)\n"
    "  --force              write into a non-empty folder that holds no library\n"
    "  --replace-personal   rebuild an existing library without keeping the reader's\n"
    "                       favorites, notes, history and bookmark\n"
    "  -h, --help           show this help\n";

int fail(const QString& message)
{
    std::fprintf(stderr, "orlune-lib: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Pictures are drawn with fonts; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"))) {
        std::fputs(usage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    if (args.takeFirst() != QLatin1String("make") || args.isEmpty())
        return fail(QStringLiteral("expected: make DIR (see --help)"));

    BuildOptions options;
    options.sourceFolder = QStringLiteral(ORLUNE_LIBRARY_SOURCE);
    options.videoProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/orlune-video");
    QString target;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--synthetic") && !args.isEmpty()) {
            bool ok = false;
            options.synthetic = args.takeFirst().toInt(&ok);
            if (!ok || options.synthetic < 0)
                return fail(QStringLiteral("--synthetic needs a number"));
        } else if (a == QLatin1String("--source") && !args.isEmpty()) {
            options.sourceFolder = args.takeFirst();
        } else if (a == QLatin1String("--force")) {
            options.force = true;
        } else if (a == QLatin1String("--replace-personal")) {
            options.replacePersonal = true;
        } else if (!a.startsWith(QLatin1Char('-')) && target.isEmpty()) {
            target = a;
        } else {
            return fail(QStringLiteral("unknown argument %1").arg(a));
        }
    }
    if (target.isEmpty())
        return fail(QStringLiteral("no target folder given"));

    try {
        const BuildReport report = librarybuilder::make(target, options);
        std::printf("orlune-lib: wrote %s: %d records, %d pages, %d files\n",
                    qPrintable(QDir::toNativeSeparators(QDir(target).absolutePath())), report.records, report.pages,
                    report.files);
    } catch (const LibraryError& e) {
        return fail(e.message());
    }
    return 0;
}

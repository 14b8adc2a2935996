/*
 * Parses the command line with QCommandLineParser and gives back either the options or an exit
 * status for main to return. Errors and unexpected positional arguments print to standard error
 * with status 2. Help and version print to standard output with status 0. Help is checked before
 * version, so passing both prints only the help. Each option takes one value, and an unset option
 * gives an empty string.
 */
#include "startup/Options.h"

#include <QCommandLineParser>
#include <cstdio>

namespace options {

Parsed parse(const QStringList& arguments, const QString& versionText)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Orlune: a desktop reference and learning library for C++ and SQL programmers."));
    // Help and version are declared as ordinary options rather than through Qt's built-in helpers.
    // That lets parse, not process, handle them here without Qt exiting on its own.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption dataRoot(QStringLiteral("data-root"),
                                      QStringLiteral("Read the library below DIR (default: ORLUNE_DATA_ROOT, the "
                                                     "program's folder when it holds orlune/, or "
                                                     "$XDG_DATA_HOME/orlune-library)."),
                                      QStringLiteral("DIR"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Start normally, save a PNG of the main window to FILE once it "
                                                       "is shown, and quit. Dialogs take their default button and "
                                                       "their texts go to standard error."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption open(QStringLiteral("open"),
                                  QStringLiteral("After start-up, open the record CODE as a click on its node would "
                                                 "(with --screenshot, the picture waits for its page)."),
                                  QStringLiteral("CODE"));
    const QCommandLineOption controlMap(QStringLiteral("control-map"),
                                        QStringLiteral("For driving the running program from outside (the smoke run): "
                                                       "keep FILE listing the place on screen of every control shown "
                                                       "and of the directory tree's visible nodes."),
                                        QStringLiteral("FILE"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(dataRoot);
    parser.addOption(screenshot);
    parser.addOption(open);
    parser.addOption(controlMap);

    Parsed out;
    // parse() reports unknown options and missing values as a false return instead of exiting, so
    // the message keeps the "orlune:" prefix and status 2.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "orlune: %s\n", qPrintable(parser.errorText()));
        out.exitNow = 2;
        return out;
    }
    if (parser.isSet(help)) {
        // Any "<executable_name>" placeholder in the generated help is replaced by "orlune" before
        // printing.
        std::fputs(qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("orlune"))),
                   stdout);
        out.exitNow = 0;
        return out;
    }
    if (parser.isSet(version)) {
        std::printf("orlune %s\n", qPrintable(versionText));
        out.exitNow = 0;
        return out;
    }
    // The program takes no positional arguments; only the first stray one is named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "orlune: unexpected argument %s\n", qPrintable(parser.positionalArguments().first()));
        out.exitNow = 2;
        return out;
    }
    // On a normal run exitNow stays empty, which is how the caller knows to start.
    out.options.dataRoot = parser.value(dataRoot);
    out.options.screenshot = parser.value(screenshot);
    // The code is trimmed, so " 42 " opens record "42", and a value of spaces alone counts as no
    // --open at all.
    out.options.open = parser.value(open).trimmed();
    out.options.controlMap = parser.value(controlMap);
    return out;
}

}  // namespace options

/*
 * Works out the data root from the command-line option, then the environment variable, then the
 * program folder, then the XDG data home. Every result has its trailing separators stripped,
 * because data paths are built by appending a "/…" path to it.
 */
#include "startup/DataRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace dataroot {

namespace {
QString withoutTrailingSeparators(QString path)
{
    // Strips every trailing separator of either kind, e.g. "D:\" gives "D:", "/opt/lib//" gives
    // "/opt/lib", and "/" gives the empty text.
    while (!path.isEmpty() && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}
}  // namespace

QString fromProgramFolder(const QString& programFolder)
{
    return withoutTrailingSeparators(programFolder);
}

QString resolve(const Inputs& in)
{
    if (!in.option.isEmpty())
        return withoutTrailingSeparators(QDir::cleanPath(QDir(in.option).absolutePath()));
    if (!in.environment.isEmpty())
        return withoutTrailingSeparators(QDir::cleanPath(QDir(in.environment).absolutePath()));
    if (in.programFolderHasLibrary)
        return fromProgramFolder(in.programFolder);
    // An empty XDG_DATA_HOME falls back to $HOME/.local/share, e.g. home "/home/a" gives
    // "/home/a/.local/share/orlune-library".
    const QString dataHome = !in.xdgDataHome.isEmpty() ? in.xdgDataHome : in.home + QStringLiteral("/.local/share");
    return withoutTrailingSeparators(dataHome) + QStringLiteral("/orlune-library");
}

Inputs currentInputs(const QString& option)
{
    Inputs in;
    in.option = option;
    in.environment = qEnvironmentVariable("ORLUNE_DATA_ROOT");
    in.programFolder = QCoreApplication::applicationDirPath();
    // The library counts as present only when orlune is a directory, not a plain file.
    in.programFolderHasLibrary = QFileInfo(in.programFolder + QStringLiteral("/orlune")).isDir();
    in.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    in.home = QDir::homePath();
    return in;
}

}  // namespace dataroot

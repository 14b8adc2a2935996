#pragma once

#include <QDir>
#include <QString>

namespace userfolders {

// The program's settings folder: $XDG_CONFIG_HOME/orlune (~/.config/orlune).
inline QString config()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/orlune");
}

}  // namespace userfolders

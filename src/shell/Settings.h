#pragma once

#include "common/WriteProblem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// "\orlune\coolsys.ini", written when the main window closes: an empty first line,
// then every non-empty entry of the search box's list, CR LF, code page 936.
namespace coolsys {

inline QString path()
{
    return QStringLiteral("/orlune/coolsys.ini");
}
QByteArray content(const QStringList& searchEntries);
// Writes the file below the data root, replacing it in one step; `problem` says why
// it could not.
bool write(const QString& dataRoot, const QStringList& searchEntries, WriteProblem* problem = nullptr);

}  // namespace coolsys

/*
 * Builds the bytes of the settings file, an empty first line followed by each non-empty search
 * entry encoded by `textcodec::gbkLines`, and writes them atomically below the data root.
 */
#include "shell/Settings.h"

#include "common/AtomicFile.h"
#include "common/TextCodec.h"

namespace coolsys {

QByteArray content(const QStringList& searchEntries)
{
    // The empty string gives the file its empty first line; empty entries are skipped.
    QStringList lines{QString()};
    for (const QString& e : searchEntries)
        if (!e.isEmpty())
            lines << e;
    return textcodec::gbkLines(lines);
}

bool write(const QString& dataRoot, const QStringList& searchEntries, WriteProblem* problem)
{
    return atomicfile::write(dataRoot + path(), content(searchEntries), 0644, problem);
}

}  // namespace coolsys

/*
 * Logs every data-file failure reported and tells the reader once per file id per run, except a
 * letter index that is missing, which is skipped before logging. The message box is queued with a
 * zero-delay timer, so it opens after the current event.
 */
#include "data/FileProblems.h"

#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "data/Database.h"

#include <QTimer>

QString FileProblems::message(const DataFile& file, const DatabaseError& error)
{
    return file.title + QStringLiteral("无法使用：") + error.message()
        + QStringLiteral("\n用到这个文件的功能暂时无法使用。");
}

void FileProblems::report(const DataFile& file, const DatabaseError& error)
{
    // Letter indexes are ids such as "index-a": "index-other" counts as an ordinary file, so its
    // absence is reported.
    const bool letterIndex = file.id.startsWith(QLatin1String("index-")) && file.id != QLatin1String("index-other");
    if (letterIndex && error.kind() == DatabaseError::Kind::Missing)
        return;
    errorlog::report(QStringLiteral("data file %1").arg(file.id), error.message());
    if (told_.contains(file.id))
        return;
    told_.insert(file.id);
    QTimer::singleShot(0, this, [this, text = message(file, error)] { dialogs_.inform(text); });
}

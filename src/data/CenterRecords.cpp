/*
 * Builds the parameterised statements that read or change one record's row in a center table. The
 * table name is spliced into the text, and the code and the note are bound as parameters. The file
 * also converts a note between its text and the form stored in bz.
 */
#include "data/CenterRecords.h"

namespace centerrecords {

StoredNote decodeNote(const QString& stored)
{
    // Seven characters or fewer hold no note, matching withNotes' length(bz) > 7. The 'e' that
    // clearNote writes therefore decodes to empty parts.
    if (stored.size() <= 7)
        return {};
    bool ok = false;
    // The last two characters give the code's length n. For example, "abc1012100008" gives n = 8,
    // text = left(13 - 10) = "abc" and code = mid(3, 8) = "10121000".
    const int n = stored.right(2).toInt(&ok);
    if (!ok || n < 0 || n + 2 > stored.size())
        return {};
    return {stored.left(stored.size() - n - 2), stored.mid(stored.size() - n - 2, n)};
}

QString encodeNote(const QString& text, const QString& code)
{
    // The code's length is zero-padded to two digits, so codes of up to 99 characters fit.
    return text + code + QStringLiteral("%1").arg(code.size(), 2, 10, QLatin1Char('0'));
}

Statement title(const QString& table, const QString& code)
{
    return Statement(QStringLiteral("select name from ") + table + QStringLiteral(" where xxbh = ?"), {code});
}

Statement titleAndCode(const QString& table, const QString& code)
{
    return Statement(QStringLiteral("select name, xxbh from ") + table + QStringLiteral(" where xxbh = ?"), {code});
}

Statement lookup(const QString& table, const QString& code)
{
    return Statement(QStringLiteral("select name,xxbh from ") + table + QStringLiteral(" where (xxbh=?)"), {code});
}

Statement withNotes(const QString& table)
{
    return Statement(QStringLiteral("select name, bz from ") + table + QStringLiteral(" where length(bz) > 7"));
}

Statement note(const QString& table, const QString& code)
{
    return Statement(QStringLiteral("select name, xxbh, bz from ") + table + QStringLiteral(" where xxbh = ?"), {code});
}

Statement setNote(const QString& table, const QString& code, const QString& stored)
{
    return Statement(QStringLiteral("update ") + table + QStringLiteral(" set bz = ? where xxbh = ?"), {stored, code});
}

Statement clearNote(const QString& table, const QString& code)
{
    // A single character, which decodeNote and withNotes treat as no note.
    return Statement(QStringLiteral("update ") + table + QStringLiteral(" set bz = 'e' where xxbh = ?"), {code});
}

Statement documentOf(const QString& tableExpr, const QString& code)
{
    return Statement(QStringLiteral("select link, xxbh from ") + tableExpr
                         + QStringLiteral(" where link is not null and xxbh = ?"),
                     {code});
}

}  // namespace centerrecords

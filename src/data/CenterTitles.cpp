/*
 * Composes the SQL that reads center titles by their beginning. It offers an existence check of
 * the three indexes per table, a ranged read through the plain title index, a ranged read through
 * one of the folded indexes, and a union over several tables. Each Statement carries its
 * parameters in the order of its placeholders. An `indexed by` clause makes the engine refuse the
 * statement when the named index is missing, which is what indexesPresent lets a caller check
 * beforehand.
 */
#include "data/CenterTitles.h"

#include "data/FoldedColumns.h"

namespace centertitles {

Statement indexesPresent(const QStringList& tables, int* expected)
{
    QStringList marks;
    QVariantList names;
    for (const QString& table : tables) {
        // Adds three names per table, so `expected` is three times the table count; for example,
        // two tables expect 6, and a lower count means some index is missing.
        for (const char* kind : {"_title", "_fhead", "_ftitle"}) {
            marks << QStringLiteral("?");
            names << table + QLatin1String(kind);
        }
    }
    if (expected)
        *expected = int(names.size());
    return Statement(QStringLiteral("select count(*) from sqlite_master where type = 'index' and name in (")
                         + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                     names);
}

Statement inRange(const QString& table, const QString& start, const QString& end, const sqldialect::LikePattern& like,
                  qint64 limit)
{
    // With an empty start, the bounds clause and its two parameters are both left out, which keeps
    // the placeholders and parameters aligned.
    const QString bounds = start.isEmpty() ? QString() : QStringLiteral(" name >= ? and name < ? and");
    QVariantList params;
    if (!start.isEmpty())
        params << start << end;
    params << like.pattern << limit;
    return Statement(QStringLiteral("select name, xxbh from %1 indexed by %1_title where").arg(table) + bounds
                         + QStringLiteral(" name like ?") + like.escape()
                         + QStringLiteral(" order by name, xxbh limit ?"),
                     params);
}

Statement foldedInRange(const QString& table, const QString& start, const QString& end,
                        const sqldialect::LikePattern& like)
{
    // Patterns whose literal is no longer than the head length use the head index, and longer ones
    // the full folded-title index. The matching condition from foldedcolumns is appended after the
    // pattern, and unlike inRange there is no order or limit.
    const bool head = like.literal.size() <= foldedcolumns::headLength;
    const QString index = head ? QStringLiteral("_fhead") : QStringLiteral("_ftitle");
    const QString folds = head ? foldedcolumns::headFolds() : foldedcolumns::titleFolds();
    QVariantList params;
    if (!start.isEmpty())
        params << start << end;
    params << like.pattern;
    return Statement(QStringLiteral("select name, xxbh from %1 indexed by %1%2 where").arg(table, index)
                         + (start.isEmpty() ? QString() : QStringLiteral(" fname >= ? and fname < ? and"))
                         + QStringLiteral(" fname like ?") + like.escape() + QStringLiteral(" and ") + folds,
                     params);
}

Statement all(const QStringList& tables, const sqldialect::LikePattern& like)
{
    QStringList members;
    QVariantList params;
    for (const QString& table : tables) {
        // Compares the folded column fname with no index hint or ordering, and binds one pattern
        // parameter per union member.
        members << QStringLiteral("select name,xxbh from %1 where fname like ?").arg(table) + like.escape();
        params << like.pattern;
    }
    return Statement(members.join(QStringLiteral(" union all ")), params);
}

}  // namespace centertitles

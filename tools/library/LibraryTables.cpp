#include "library/LibraryTables.h"

#include "common/FoldText.h"
#include "data/Database.h"
#include "data/FoldedColumns.h"

#include <QSet>

namespace centerrows {

const QString& columns()
{
    static const QString c = QStringLiteral("xxbh text, name text, link text, eee integer, jbnr text, jbmc text, bz text, "
                                            "bb text, nycd text, cc text, fname text, mark text");
    return c;
}

QString insert(const QString& table)
{
    return QStringLiteral("insert into %1 (xxbh, name, link, eee, jbnr, jbmc, bz, bb, nycd, cc, fname, mark) "
                          "values (?,?,?,?,?,?,?,?,?,?,?,?)")
        .arg(table);
}

QVariantList folded(QVariantList row)
{
    const QVariant mark = row.takeLast();
    row << (row.at(1).isNull() ? QVariant() : QVariant(foldtext::fold(row.at(1).toString())));
    row << (mark.isNull() ? QVariant() : QVariant(foldtext::fold(mark.toString())));
    return row;
}

}  // namespace centerrows

namespace titleindex {

DataFile fileFor(const QString& entry)
{
    const QChar first = entry.isEmpty() ? QChar() : entry.at(0).toLower();
    return first >= QLatin1Char('a') && first <= QLatin1Char('z') ? datafiles::titleIndex(first) : datafiles::indexOther();
}

void create(Database& db)
{
    db.execute(QStringLiteral("create table suoyin (sy text, fsy text)"));
    db.execute(QStringLiteral("create index suoyin_sy on suoyin (sy collate nocase)"));
    // Suggestions look entries up by their folded beginning.
    foldedcolumns::createTitleIndexIndexes(db, QStringLiteral("main"));
}

void add(Database& db, const QStringList& entries, bool skipPresent)
{
    Database::Repeated add(db, QStringLiteral("insert into suoyin (sy, fsy) values (?, ?)"));
    if (!skipPresent) {
        for (const QString& e : entries)
            add.run({e, foldtext::fold(e)});
        return;
    }
    // The entries there are read once: asking for each would scan the table (its index
    // ignores case), for every entry added.
    QSet<QString> present;
    db.forEachRow(QStringLiteral("select sy from suoyin"), {}, [&](const RowView& row) { present.insert(row.text(0)); });
    for (const QString& e : entries)
        if (!present.contains(e)) {
            present.insert(e);
            add.run({e, foldtext::fold(e)});
        }
}

}  // namespace titleindex

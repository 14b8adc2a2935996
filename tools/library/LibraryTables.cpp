#include "library/LibraryTables.h"

#include "common/FoldText.h"
#include "data/Database.h"
#include "data/FoldedColumns.h"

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
    // Asking for each entry costs a scan of the table (its index ignores case): only
    // a file that already holds entries is asked.
    if (!skipPresent) {
        Database::Repeated add(db, QStringLiteral("insert into suoyin (sy, fsy) values (?, ?)"));
        for (const QString& e : entries)
            add.run({e, foldtext::fold(e)});
        return;
    }
    Database::Repeated add(db, QStringLiteral("insert into suoyin (sy, fsy) select ?, ? where not exists "
                                              "(select 1 from suoyin where sy = ?)"));
    for (const QString& e : entries)
        add.run({e, foldtext::fold(e), e});
}

}  // namespace titleindex

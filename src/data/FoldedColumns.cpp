#include "data/FoldedColumns.h"

#include "data/Database.h"
#include "data/PageTextIndex.h"

namespace foldedcolumns {

namespace {

QStringList columnsOf(Database& db, const QString& schema, const QString& table)
{
    QStringList names;
    // Names the program's own file lists give: no quoting needed.
    const QueryResult r = db.query(QStringLiteral("pragma %1.table_info(%2)").arg(schema, table));
    for (const QVariantList& row : r.rows)
        names << row.value(1).toString();
    return names;
}

bool has(Database& db, const QString& schema, const char* type, const QString& name)
{
    const QueryResult r =
        db.query(QStringLiteral("select count(*) from %1.sqlite_master where type = ? and name = ?").arg(schema),
                 {QString::fromLatin1(type), name});
    return !r.rows.empty() && r.rows.front().value(0).toInt() > 0;
}

void foldCenter(Database& db, const QString& schema, const QString& table)
{
    const QString t = schema + QLatin1Char('.') + table;
    db.execute(QStringLiteral("alter table %1 add column fname text").arg(t));
    db.execute(QStringLiteral("update %1 set fname = orlune_fold(name), mark = orlune_fold(mark)").arg(t));
    createCenterIndexes(db, schema, table);
}

void foldTitleIndex(Database& db, const QString& schema)
{
    db.execute(QStringLiteral("alter table %1.suoyin add column fsy text").arg(schema));
    db.execute(QStringLiteral("update %1.suoyin set fsy = orlune_fold(sy)").arg(schema));
    createTitleIndexIndexes(db, schema);
}

}  // namespace

QString headFolds()
{
    // SQLite's lower() turns ASCII letters only: equal means folding changes no more.
    return QStringLiteral("substr(fname, 1, 4) <> lower(substr(name, 1, 4))");
}

QString titleFolds()
{
    return QStringLiteral("fname <> lower(name)");
}

void createCenterIndexes(Database& db, const QString& schema, const QString& table)
{
    // Title searches test every title: this index answers them (and gives code order)
    // without reading the rows, whose page text would otherwise be read along.
    db.execute(
        QStringLiteral("create index if not exists %1.%2_fscan on %2 (xxbh, name, link, fname)").arg(schema, table));
    db.execute(
        QStringLiteral("create index if not exists %1.%2_fname on %2 (fname collate nocase, xxbh)").arg(schema, table));
    // The type-ahead finds a title by its beginning as like compares it, unless folding
    // changes more than the case of an ASCII letter within the beginning typed: those
    // few titles come from these two, for beginnings of up to four characters and longer.
    db.execute(
        QStringLiteral("create index if not exists %1.%2_fhead on %2 (fname, name, xxbh) where ").arg(schema, table)
        + headFolds());
    db.execute(
        QStringLiteral("create index if not exists %1.%2_ftitle on %2 (fname, name, xxbh) where ").arg(schema, table)
        + titleFolds());
}

void createTitleIndexIndexes(Database& db, const QString& schema)
{
    db.execute(QStringLiteral("create index if not exists %1.suoyin_fsy on suoyin (fsy collate nocase)").arg(schema));
}

void ensure(Database& db, const QString& schema, const DataFile& file)
{
    for (const QString& table : file.tables) {
        const QStringList columns = columnsOf(db, schema, table);
        const bool center = columns.contains(QLatin1String("name")) && columns.contains(QLatin1String("mark"));
        const bool titleIndex = table == QLatin1String("suoyin") && columns.contains(QLatin1String("sy"));
        if (!center && !titleIndex)
            continue;
        // A file that kept the piece index of an earlier release gets the page-text
        // index in its place (over the folded text), and one with a page-text index alone
        // the titles' index beside it.
        const bool pieces = center
            && (has(db, schema, "table", table + QStringLiteral("_grams"))
                || (has(db, schema, "table", table + QStringLiteral("_text"))
                    && !has(db, schema, "table", table + QStringLiteral("_titles"))));
        if (columns.contains(QLatin1String(center ? "fname" : "fsy")) && !pieces) {
            // Folded already; a library written before its title-search index gets it.
            if (center && !has(db, schema, "index", table + QStringLiteral("_fscan")))
                createCenterIndexes(db, schema, table);
            continue;
        }
        db.execute(QStringLiteral("savepoint orlune_fold"));
        try {
            if (center && !columns.contains(QLatin1String("fname")))
                foldCenter(db, schema, table);
            else if (!center)
                foldTitleIndex(db, schema);
            if (pieces)
                pagetextindex::create(db, table, schema);
            db.execute(QStringLiteral("release orlune_fold"));
        } catch (const DatabaseError&) {
            db.execute(QStringLiteral("rollback to orlune_fold"));
            db.execute(QStringLiteral("release orlune_fold"));
            throw;
        }
    }
}

}  // namespace foldedcolumns

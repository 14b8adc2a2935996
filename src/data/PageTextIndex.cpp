/*
 * Builds and reads FTS5 trigram indexes kept beside a center table, one per indexed column. create
 * makes each index that is missing, with its triggers, and fills it from the rows already there.
 * trigramQuery turns a search text into a quoted AND query of its distinct trigrams. candidates
 * runs that query on one file's index and returns ascending row ids, or nothing when it cannot.
 * keepCandidates then loads those ids into the temporary table orlune_candidates, which later
 * statements on the same handle read. scores ranks a table's matches by bm25.
 */
#include "data/PageTextIndex.h"

#include "common/ErrorLog.h"
#include "common/FoldText.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "data/Statement.h"

#include <algorithm>

namespace pagetextindex {

namespace {

QString columnOf(Column column)
{
    return column == Column::Title ? QStringLiteral("fname") : QStringLiteral("mark");
}

// Counts every kind of object in the schema's sqlite_master under that name (tables, triggers,
// indexes alike).
bool has(Database& db, const QString& schema, const QString& name)
{
    const QueryResult r =
        db.query(QStringLiteral("select count(*) from %1.sqlite_master where name = ?").arg(schema), {name});
    return !r.rows.empty() && r.rows.front().value(0).toInt() > 0;
}

}  // namespace

// For example, "center" with Title gives "center_titles" and with PageText gives "center_text".
QString tableOf(const QString& table, Column column)
{
    return table + (column == Column::Title ? QStringLiteral("_titles") : QStringLiteral("_text"));
}

bool exists(Database& db, const QString& table, const QString& schema, Column column)
{
    return has(db, schema, tableOf(table, column));
}

void create(Database& db, const QString& table, const QString& schema)
{
    // Each column is checked on its own, so a file that has only the text index gets its title
    // index added.
    for (const Column column : {Column::PageText, Column::Title}) {
        if (exists(db, table, schema, column))
            continue;
        const QString index = tableOf(table, column), c = columnOf(column);
        // Trigrams of the folded text, compared as they are (it is folded already); no
        // positions are kept (a third of the size), so a query asks for each trigram.
        db.execute(QStringLiteral("create virtual table %1.%2 using fts5(%4, content='%3', content_rowid='rowid', "
                                  "tokenize='trigram case_sensitive 1', detail=none, columnsize=0)")
                       .arg(schema, index, table, c));
        db.execute(QStringLiteral("create trigger %1.%2_insert after insert on %3 begin "
                                  "insert into %2(rowid, %4) values (new.rowid, new.%4); end")
                       .arg(schema, index, table, c));
        // An external-content index cannot read a row's old text once the row is gone, so removals
        // pass it explicitly through the FTS5 'delete' command.
        db.execute(QStringLiteral("create trigger %1.%2_delete after delete on %3 begin "
                                  "insert into %2(%2, rowid, %4) values ('delete', old.rowid, old.%4); end")
                       .arg(schema, index, table, c));
        // Fires only when the indexed column changes; the old entry is removed before the new one
        // goes in.
        db.execute(QStringLiteral("create trigger %1.%2_update after update of %4 on %3 begin "
                                  "insert into %2(%2, rowid, %4) values ('delete', old.rowid, old.%4); "
                                  "insert into %2(rowid, %4) values (new.rowid, new.%4); end")
                       .arg(schema, index, table, c));
        // The triggers cover only later changes; 'rebuild' indexes the rows the table already
        // holds.
        db.execute(QStringLiteral("insert into %1.%2(%2) values ('rebuild')").arg(schema, index));
    }
    // Runs on every call, even when both indexes were already there.
    const QString pieces = table + QStringLiteral("_grams");
    if (has(db, schema, pieces))
        db.execute(QStringLiteral("drop table %1.%2").arg(schema, pieces));
}

QString trigramQuery(const QString& text, int most)
{
    // Trigrams are of characters, not of UTF-16 units.
    const QList<uint> chars = foldtext::fold(text).toUcs4();
    QStringList grams;
    // A text of fewer than three characters gives no trigram, so the join below returns the empty
    // string.
    for (qsizetype i = 0; i + 2 < chars.size(); ++i) {
        const QString g = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + i), 3);
        if (!grams.contains(g))
            grams << g;
    }
    // Picks evenly spaced trigrams: with 20 of them and most 16, the indexes are i*20/16, which
    // gives 0, 1, 2, 3, 5, 6, … up to 18. Any subset still matches every row that the full set
    // matches, so the result only narrows less.
    if (grams.size() > most) {
        QStringList some;
        for (int i = 0; i < most; ++i)
            some << grams.at(qsizetype(i) * grams.size() / most);
        grams.swap(some);
    }
    // Doubling inner quotes makes each trigram a literal FTS5 string, even one that holds a quote
    // or an operator word.
    for (QString& g : grams)
        g = QLatin1Char('"') + g.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return grams.join(QStringLiteral(" AND "));
}

std::optional<std::vector<qint64>> candidates(SharedConnection& conn, const DataFile& via, const DataFile& file,
                                              const QString& table, const QString& text, Column column)
{
    const QString query = trigramQuery(text);
    if (query.isEmpty())
        return std::nullopt;
    const QString index = tableOf(table, column);
    // Querying a missing index would throw, so its presence in the target file is checked first.
    const QueryResult has = conn.query(Statement(QStringLiteral("select count(*) from ")
                                                     + datafiles::ref(file, QStringLiteral("sqlite_master"))
                                                     + QStringLiteral(" where name = ?"),
                                                 {index})
                                           .on(via));
    if (has.rows.empty() || has.rows.front().value(0).toInt() == 0)
        return std::nullopt;
    QueryResult rows;
    try {
        // Ordering by rowid gives the ascending ids the caller expects.
        rows = conn.query(Statement(QStringLiteral("select rowid from ") + datafiles::ref(file, index)
                                        + QStringLiteral(" where ") + index + QStringLiteral(" match ? order by rowid"),
                                    {query})
                              .on(via));
    } catch (const DatabaseError& e) {
        // A damaged index (a file from elsewhere, a disk error) narrows nothing: every row
        // is tested instead, and the search stays right.
        errorlog::report(QStringLiteral("页面文字索引"), e.message());
        return std::nullopt;
    }
    std::vector<qint64> ids;
    ids.reserve(rows.rows.size());
    for (const QVariantList& row : rows.rows)
        ids.push_back(row.value(0).toLongLong());
    return ids;
}

void keepCandidates(SharedConnection& conn, const DataFile& via, const std::vector<qint64>& rowids)
{
    // Created outside the transaction and kept for the handle's life; later calls reuse it.
    conn.execute(
        Statement(QStringLiteral("create temp table if not exists orlune_candidates (r integer primary key)")).on(via));
    // Clearing and refilling in one transaction means that a failure rolls back to the previous
    // list. `r` is the primary key, so the ids must be distinct, as the ids from candidates are.
    conn.transaction(via, {}, [&] {
        auto db = conn.databaseFor(Statement().on(via));
        db->execute(QStringLiteral("delete from temp.orlune_candidates"));
        std::vector<QVariantList> rows;
        rows.reserve(rowids.size());
        for (qint64 id : rowids)
            rows.push_back({id});
        db->executeMany(QStringLiteral("insert into temp.orlune_candidates (r) values (?)"), rows);
    });
}

Statement scores(const QString& table, const QString& query)
{
    const QString index = tableOf(table);
    // tableOf is called without a column, so the page-text index is used. No schema prefix is
    // added: the names resolve on whatever handle runs the statement.
    return Statement(QStringLiteral("select t.xxbh, bm25(%1) from %1 join %2 t on t.rowid = %1.rowid where %1 match ?")
                         .arg(index, table),
                     {query});
}

}  // namespace pagetextindex

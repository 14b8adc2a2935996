/*
 * Keeps the title index: the entries are spread over one file per first letter, plus one file for
 * the rest, each with a `suoyin` table of entries and their folded forms. Entries queued in the
 * content database are grouped by file and added in one transaction per file. Only then is the
 * queue emptied, up to the last row read.
 */
#include "data/TitleIndex.h"

#include "common/FoldText.h"
#include "data/Database.h"
#include "data/FoldedColumns.h"
#include "data/Keys.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace titleindex {

DataFile fileFor(const QString& entry)
{
    // The first character is lowered, and an empty entry or one not starting with a letter from a
    // to z goes to the shared file.
    const QChar first = entry.isEmpty() ? QChar() : entry.at(0).toLower();
    return first >= QLatin1Char('a') && first <= QLatin1Char('z') ? datafiles::titleIndex(first)
                                                                  : datafiles::indexOther();
}

Statement entriesLike(const sqldialect::LikePattern& like, int most)
{
    // The escape clause is only added when the pattern was escaped, so a plain prefix can still
    // use the index on `fsy`.
    return Statement(QStringLiteral("select top %1 * from suoyin where fsy like ?").arg(most) + like.escape(),
                     {like.pattern});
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
    // Without `skipPresent`, every entry is inserted, including duplicates.
    if (!skipPresent) {
        for (const QString& e : entries)
            add.run({e, foldtext::fold(e)});
        return;
    }
    // The entries there are read once: asking for each would scan the table (its index
    // ignores case), for every entry added.
    QSet<QString> present;
    db.forEachRow(QStringLiteral("select sy from suoyin"), {},
                  [&](const RowView& row) { present.insert(row.text(0)); });
    for (const QString& e : entries)
        if (!present.contains(e)) {
            present.insert(e);
            add.run({e, foldtext::fold(e)});
        }
}

void addQueued(Database& content, const QString& dataRoot, const Keys& keys)
{
    const QString queue = QString::fromLatin1(queueTable);
    // When no queue table exists, there is nothing to add.
    if (content.query(QStringLiteral("select count(*) from sqlite_master where name = ?"), {queue})
            .rows.front()
            .value(0)
            .toInt()
        == 0)
        return;
    QMap<QString, QStringList> byFile;  // file id -> entries
    qint64 last = 0;
    content.forEachRow(QStringLiteral("select rowid, title from %1 order by rowid").arg(queue), {},
                       [&](const RowView& row) {
                           // The highest rowid read is kept, so that the final delete spares rows
                           // queued after this read.
                           last = row.text(0).toLongLong();
                           const QString e = row.text(1);
                           byFile[fileFor(e).id] << e;
                       });
    for (auto it = byFile.begin(); it != byFile.end(); ++it) {
        const DataFile file = *datafiles::byId(it.key());
        const QString path = dataRoot + file.path;
        auto index = QFileInfo::exists(path) ? Database::open(path, keys.get(file.key))
                                             : Database::create(path, keys.get(file.key));
        // "begin immediate" takes the write lock before the table check, so the check, the
        // creation and the inserts all commit as one.
        index->execute(QStringLiteral("begin immediate"));
        if (index->query(QStringLiteral("select count(*) from sqlite_master where name = 'suoyin'"))
                .rows.front()
                .value(0)
                .toInt()
            == 0)
            create(*index);
        else
            foldedcolumns::ensure(*index, QStringLiteral("main"), file);
        add(*index, it.value(), true);  // some may be there from an earlier try
        index->execute(QStringLiteral("commit"));
    }
    // The queue is emptied only after every file has committed. If a run stops earlier, the rows
    // stay and are added again, and `skipPresent` drops those already there.
    content.query(QStringLiteral("delete from %1 where rowid <= ?").arg(queue), {last});
}

}  // namespace titleindex

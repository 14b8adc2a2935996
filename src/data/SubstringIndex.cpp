/*
 * Builds and reads the three-character index that narrows substring searches. A `Builder` collects
 * each row's pieces as varint-coded gaps between row ids, then either replaces the index table or
 * merges them into it. `candidates` checks that the index exists, reads the posting lists of the
 * search text's pieces through the shared connection, and intersects them. `keepCandidates` stores
 * the result in a per-handle temporary table that a later statement on the same file reads.
 */
#include "data/SubstringIndex.h"

#include "data/Database.h"
#include "data/SharedConnection.h"
#include "data/Statement.h"

#include <algorithm>

namespace substringindex {

namespace {

// How like compares: ASCII letters without case, everything else exactly.
inline qint64 fold(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII capitals are lowered; the result always fits in 16 bits, as `piece` needs.
    return u >= u'A' && u <= u'Z' ? u + 32 : u;
}

inline qint64 piece(qint64 a, qint64 b, qint64 c)
{
    // Three 16-bit characters are packed into one 48-bit key, and a third of 0 marks the end of
    // the text. For example, "ab" at the end gives 0x61 << 32 | 0x62 << 16.
    return (a << 32) | (b << 16) | c;
}

void appendVarint(QByteArray& out, quint64 v)
{
    // Each byte holds seven bits, low ones first, and the high bit is set while more bytes follow.
    // For example, 300 becomes 0xAC 0x02.
    while (v >= 0x80) {
        out.append(char(0x80 | (v & 0x7f)));
        v >>= 7;
    }
    out.append(char(v));
}

// A query reads at most this many pieces of a long search text; fewer pieces only
// give more rows to test.
constexpr int maxPieces = 64;

}  // namespace

QString tableOf(const QString& table)
{
    return table + QStringLiteral("_grams");
}

std::optional<std::vector<qint64>> decode(const QByteArray& bytes)
{
    std::vector<qint64> out;
    qint64 last = 0;
    quint64 v = 0;
    int shift = 0;
    for (char ch : bytes) {
        const auto b = quint8(ch);
        // Each varint is a gap that is added to the running id. For example, the bytes 03 04 give
        // the ids 3 and 7, and empty bytes give an empty list.
        v |= quint64(b & 0x7f) << shift;
        if (b & 0x80) {
            shift += 7;
            // Ten or more continuation bytes cannot form a 64-bit value, so the bytes are
            // rejected.
            if (shift > 63)
                return std::nullopt;
            continue;
        }
        last += qint64(v);
        out.push_back(last);
        v = 0;
        shift = 0;
    }
    // A last byte with its high bit set leaves a value unfinished, so the bytes are rejected.
    if (shift != 0)
        return std::nullopt;
    return out;
}

void Builder::add(qint64 rowid, const QString& text)
{
    const qsizetype n = text.size();
    // A piece starts at every character that has a successor, so a text of one character or none
    // adds nothing. For example, "aaaa" gives "aaa" (twice, the second skipped) and then "aa"
    // closed with a zero.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const qint64 g = piece(fold(text[i]), fold(text[i + 1]), i + 2 < n ? fold(text[i + 2]) : 0);
        Postings& p = index_[g];
        if (p.last == rowid)
            continue;  // the row has this piece already (ids start at 1)
        // The gap is taken from the postings' last id, and the first gap from 0. This keeps each
        // list decodable on its own, which `addTo` relies on.
        appendVarint(p.bytes, quint64(rowid - p.last));
        p.last = rowid;
    }
}

void Builder::write(Database& db, const QString& table, const QString& schema)
{
    std::vector<qint64> keys;
    keys.reserve(index_.size());
    for (const auto& [g, p] : index_)
        keys.push_back(g);
    // The rows are inserted in ascending key order.
    std::sort(keys.begin(), keys.end());
    const QString name = schema + QLatin1Char('.') + tableOf(table);
    db.execute(QStringLiteral("drop table if exists %1").arg(name));
    db.execute(QStringLiteral("create table %1 (gram integer primary key, rowids blob)").arg(name));
    Database::Repeated insert(db, QStringLiteral("insert into %1 (gram, rowids) values (?, ?)").arg(name));
    for (qint64 g : keys)
        insert.run({g, index_.at(g).bytes});
}

void Builder::addTo(Database& db, const QString& schema, const QString& table)
{
    const QString name = schema + QLatin1Char('.') + tableOf(table);
    db.execute(QStringLiteral("create table if not exists %1 (gram integer primary key, rowids blob)").arg(name));
    std::vector<qint64> keys;
    keys.reserve(index_.size());
    for (const auto& [g, p] : index_)
        keys.push_back(g);
    std::sort(keys.begin(), keys.end());
    Database::Repeated read(db, QStringLiteral("select rowids from %1 where gram = ?").arg(name));
    Database::Repeated write(db, QStringLiteral("insert or replace into %1 (gram, rowids) values (?, ?)").arg(name));
    // When a piece is new, its bytes are stored as they are. Otherwise the stored ids and the
    // gathered ids are merged, sorted, made unique and coded again from 0.
    for (qint64 g : keys) {
        const QByteArray& added = index_.at(g).bytes;
        const QueryResult old = read.query({g});
        if (old.rows.empty()) {
            write.run({g, added});
            continue;
        }
        std::vector<qint64> ids = decode(old.rows.front().value(0).toByteArray()).value_or(std::vector<qint64>{});
        const std::vector<qint64> more = decode(added).value_or(std::vector<qint64>{});
        ids.insert(ids.end(), more.begin(), more.end());
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        QByteArray bytes;
        qint64 last = 0;
        for (qint64 id : ids) {
            appendVarint(bytes, quint64(id - last));
            last = id;
        }
        write.run({g, bytes});
    }
}

void build(Database& db, const QString& table, const QString& column, const QString& schema)
{
    Builder builder;
    // The rows are read in ascending rowid order, as `Builder::add` requires.
    db.forEachRow(QStringLiteral("select rowid, %1 from %2.%3 order by rowid").arg(column, schema, table), {},
                  [&](const RowView& row) { builder.add(row.text(0).toLongLong(), row.text(1)); });
    builder.write(db, table, schema);
}

std::optional<std::vector<qint64>> candidates(SharedConnection& conn, const DataFile& via, const DataFile& file,
                                              const QString& table, const QString& text)
{
    // A single character makes no piece, so the index cannot narrow the search.
    if (text.size() < 2)
        return std::nullopt;
    const QString name = tableOf(table);
    const QString from = datafiles::ref(file, name);
    // The index table is looked up in the target file's schema, through `via`, so that a file
    // without an index gives nothing and the caller tests every row.
    const QueryResult has = conn.query(
        Statement(QStringLiteral("select count(*) from ") + datafiles::ref(file, QStringLiteral("sqlite_master")) +
                      QStringLiteral(" where type = 'table' and name = ?"),
                  {name})
            .on(via));
    if (has.rows.empty() || has.rows.front().value(0).toInt() == 0)
        return std::nullopt;

    if (text.size() == 2) {
        // Every piece that begins with the two characters.
        const qint64 low = piece(fold(text[0]), fold(text[1]), 0);
        const QueryResult rows = conn.query(
            Statement(QStringLiteral("select rowids from ") + from + QStringLiteral(" where gram between ? and ?"),
                      {low, low | 0xffff})
                .on(via));
        std::vector<qint64> all;
        for (const QVariantList& row : rows.rows) {
            const auto ids = decode(row.value(0).toByteArray());
            if (!ids)
                return std::nullopt;
            all.insert(all.end(), ids->begin(), ids->end());
        }
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }

    // The text's own pieces (no closing zero: the text may go on in a row).
    std::vector<qint64> wanted;
    for (qsizetype i = 0; i + 2 < text.size(); ++i)
        wanted.push_back(piece(fold(text[i]), fold(text[i + 1]), fold(text[i + 2])));
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // Taking every wanted[i * size / 64] keeps 64 pieces spread evenly. For example, 128 pieces
    // keep every second one. Fewer pieces can only widen the result.
    if (wanted.size() > size_t(maxPieces)) {
        // Spread over the whole text.
        std::vector<qint64> some;
        for (int i = 0; i < maxPieces; ++i)
            some.push_back(wanted[size_t(i) * wanted.size() / maxPieces]);
        wanted.swap(some);
    }
    QString marks;
    QVariantList params;
    for (qint64 g : wanted) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        params << g;
    }
    const QueryResult rows = conn.query(
        Statement(QStringLiteral("select rowids from ") + from + QStringLiteral(" where gram in (") + marks +
                      QLatin1Char(')'),
                  params)
            .on(via));
    // `gram` is the key and `wanted` holds no duplicates, so fewer rows than pieces means that
    // some piece occurs in no row. With at least three characters `wanted` is never empty, so
    // `lists.front()` below always exists.
    if (rows.rows.size() < wanted.size())
        return std::vector<qint64>{};  // a piece no row holds
    std::vector<std::vector<qint64>> lists;
    for (const QVariantList& row : rows.rows) {
        auto ids = decode(row.value(0).toByteArray());
        if (!ids)
            return std::nullopt;  // a damaged index row: every row is tested instead
        lists.push_back(std::move(*ids));
    }
    // The intersection starts from the shortest list and stops as soon as it is empty.
    // `set_intersection` relies on each decoded list being ascending.
    std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    std::vector<qint64> result = lists.front();
    for (size_t i = 1; i < lists.size() && !result.empty(); ++i) {
        std::vector<qint64> both;
        std::set_intersection(result.begin(), result.end(), lists[i].begin(), lists[i].end(), std::back_inserter(both));
        result.swap(both);
    }
    return result;
}

void keepCandidates(SharedConnection& conn, const DataFile& via, const std::vector<qint64>& rowids)
{
    // A temporary table belongs to one handle. It is created through the connection on `via`, and
    // filled through the handle `databaseFor` gives for `via`, which is the same one a statement
    // on that file will use.
    conn.execute(Statement(QStringLiteral("create temp table if not exists orlune_candidates (r integer primary key)")).on(via));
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

}  // namespace substringindex

#pragma once

#include "data/DataFiles.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <unordered_map>
#include <vector>

class Database;
class SharedConnection;

// An index of the three-character pieces of a text column, kept beside the table in
// the same file as "<table>_grams" (one row per piece, with the ascending row ids of
// the rows whose text holds it, delta-coded). A substring search of a long page text
// otherwise reads and decrypts the whole file; the index gives the few rows that can
// hold the text, and the like test then runs on those rows only. It narrows and never
// decides: the rows it gives always include every row the like test would match.
//
// Pieces are taken the way like compares: ASCII letters folded to lower case, other
// characters as they are. Every text is closed with a zero character, so that a piece
// begins at each of its characters but the last; a two-character search then reads
// every piece that begins with it.
namespace substringindex {

QString tableOf(const QString& table);

// Gathers the pieces of rows as they are written, so that a writer need not read its
// texts back; `write` then stores the index.
class Builder {
public:
    // Rows come in ascending id order, ids from 1.
    void add(qint64 rowid, const QString& text);
    // Writes the index of `table` in the file attached as `schema`, replacing it.
    void write(Database& db, const QString& table, const QString& schema = QStringLiteral("main"));
    // Adds the gathered rows to the index of `table` in the file attached as `schema`
    // (made when missing). Rows that are gone may stay in the index: it only narrows.
    void addTo(Database& db, const QString& schema, const QString& table);

private:
    struct Postings {
        qint64 last = 0;      // the id of the last row added
        QByteArray bytes;     // delta-coded ids
    };
    std::unordered_map<qint64, Postings> index_;
};

// Writes (or rewrites) the index of `column` of `table` in the file attached to `db` as `schema`.
void build(Database& db, const QString& table, const QString& column, const QString& schema = QStringLiteral("main"));

// The ids of the rows of `table` in `file` that may hold `text`, ascending; nothing
// when the index cannot answer (the file has no index, the text is shorter than two
// characters). Read through `conn` on the file `via` (the statement's own file).
std::optional<std::vector<qint64>> candidates(SharedConnection& conn, const DataFile& via, const DataFile& file,
                                              const QString& table, const QString& text);

// Puts row ids into the temporary table "orlune_candidates" of the connection's handle
// for `via`, replacing what it held; a statement on that file then reads
// "rowid in (select r from temp.orlune_candidates)".
void keepCandidates(SharedConnection& conn, const DataFile& via, const std::vector<qint64>& rowids);

// The ascending ids of an index row; nothing for bytes that are not such a row.
std::optional<std::vector<qint64>> decode(const QByteArray& bytes);

}  // namespace substringindex

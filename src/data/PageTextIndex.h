#pragma once

#include "data/DataFiles.h"
#include "data/Statement.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

class Database;
class SharedConnection;

// The page texts of a center table searched by their substrings: an FTS5 index of the
// folded page text (`mark`) in trigrams, kept beside the table in the same file as
// "<table>_text" (its content is the table's own column: nothing is stored twice) and
// in step with the table by triggers. A substring search of long page texts otherwise
// reads and decrypts the whole file; the index gives the rows that hold every trigram of
// the text, and the like test then runs on those rows only. It narrows and never
// decides: the rows it gives always include every row the like test would match.
//
// The folded titles (`fname`) get an index of the same kind ("<table>_titles"): a search
// of titles within a hundred thousand rows then reads a few of them, not all.
namespace pagetextindex {

// The indexed columns: the folded page text and the folded title.
enum class Column { PageText, Title };

QString tableOf(const QString& table, Column column = Column::PageText);

// Whether `table` in the file attached as `schema` has its index of `column`.
bool exists(Database& db, const QString& table, const QString& schema = QStringLiteral("main"),
            Column column = Column::PageText);

// Makes the indexes of `table` in the file attached as `schema` (page text and titles)
// and the triggers that keep them in step, and indexes the rows already there; the piece
// index an earlier release kept instead ("<table>_grams") goes. An index that is there
// stays as it is.
void create(Database& db, const QString& table, const QString& schema = QStringLiteral("main"));

// The ids of the rows of `table` in `file` that may hold `text` (folded as the page texts
// are), ascending; nothing when the index cannot answer (the file has no index, the text
// is shorter than three characters). Read through `conn` on the file `via` (the
// statement's own file).
std::optional<std::vector<qint64>> candidates(SharedConnection& conn, const DataFile& via, const DataFile& file,
                                              const QString& table, const QString& text,
                                              Column column = Column::PageText);

// Puts row ids into the temporary table "orlune_candidates" of the connection's handle
// for `via`, replacing what it held; a statement on that file then reads
// "rowid in (select r from temp.orlune_candidates)".
void keepCandidates(SharedConnection& conn, const DataFile& via, const std::vector<qint64>& rowids);

// The trigram query that finds rows holding `text`: at most `most` of its trigrams,
// spread over it, each quoted; empty for a text of fewer than three characters.
QString trigramQuery(const QString& text, int most = 16);
// The page-text scores of a center table's records matching a query, as (code, bm25):
// the lower, the better.
Statement scores(const QString& table, const QString& query);

}  // namespace pagetextindex

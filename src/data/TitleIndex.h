#pragma once

#include "data/DataFiles.h"
#include "data/Statement.h"

#include <QString>
#include <QStringList>

class Database;
struct Keys;

// The title index: entries split into files by their first letter (a-z), the rest in
// one more file. Written by the library writers (make and import), and by the program
// where an import left titles waiting.
namespace titleindex {

DataFile fileFor(const QString& entry);
// At most `most` entries of a file of the index that match the pattern (column `sy`).
Statement entriesLike(const sqldialect::LikePattern& like, int most);
// The table and its indexes in a new file.
void create(Database& db);
// Adds the entries; with `skipPresent`, only those not there yet, each once (entries
// are otherwise unique already).
void add(Database& db, const QStringList& entries, bool skipPresent);

// An import's titles wait in the content file (`content`, below `dataRoot`), committed
// with its branch, until they are in the index: added to it here, then taken from the
// queue. Titles a killed import left waiting join the index so at the next import or the
// next start. Throws DatabaseError.
constexpr const char* queueTable = "orlune_import_titles";
void addQueued(Database& content, const QString& dataRoot, const Keys& keys);

}  // namespace titleindex

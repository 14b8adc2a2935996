#pragma once

#include "data/DataFiles.h"

#include <QString>

class Database;

// Searches compare folded texts (see foldtext): each center table keeps its titles
// folded in `fname` beside `name`, and its page text `mark` folded (it is only ever
// matched, never shown); a title index keeps `fsy` beside `sy`. Library writers fold
// as they write; a library written before is brought to this form once, when the
// program first opens each file.
namespace foldedcolumns {

// The indexes folded searches read: titles by their folded beginning, and, for the
// type-ahead, the few titles whose folded form is more than their lower case: in
// their first four characters (`<table>_fhead`) and anywhere (`<table>_ftitle`).
void createCenterIndexes(Database& db, const QString& schema, const QString& table);
// The conditions of those two indexes, as a statement must repeat them to read one.
QString headFolds();
QString titleFolds();
// Beginnings up to this long are read through `<table>_fhead`.
constexpr int headLength = 4;
void createTitleIndexIndexes(Database& db, const QString& schema);

// Brings the tables of `file`, open on `db` as `schema`, to the folded form when they
// lack it, each in one transaction: columns added and filled, texts folded, the
// page-text index built again over the folded text. Throws DatabaseError when the
// file cannot be written.
void ensure(Database& db, const QString& schema, const DataFile& file);

}  // namespace foldedcolumns

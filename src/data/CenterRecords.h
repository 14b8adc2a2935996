#pragma once

#include "data/Statement.h"

#include <QString>

// The statements that read and write one record's row in a center table (by its
// table name, "jszx"), and the stored form of what a row keeps for the reader.
namespace centerrecords {

// A reader's note, kept in the record's `bz` column as the text, the record's code
// and the code's length in two digits. Decoding what holds none gives empty parts.
struct StoredNote {
    QString text;
    QString code;
};
StoredNote decodeNote(const QString& stored);
QString encodeNote(const QString& text, const QString& code);

// The record's title (name).
Statement title(const QString& table, const QString& code);
// Its title and code (name, xxbh).
Statement titleAndCode(const QString& table, const QString& code);
// The same, as a result row is looked up before it opens.
Statement lookup(const QString& table, const QString& code);
// The titles and stored notes of the records that carry one (name, bz).
Statement withNotes(const QString& table);
// The record's title, code and stored note (name, xxbh, bz).
Statement note(const QString& table, const QString& code);
Statement setNote(const QString& table, const QString& code, const QString& stored);
// Marks the note deleted.
Statement clearNote(const QString& table, const QString& code);
// The picture folder and code of a record that has a document (link, xxbh).
Statement documentOf(const QString& tableExpr, const QString& code);

}  // namespace centerrecords

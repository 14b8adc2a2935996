#pragma once

#include "data/DataFiles.h"

#include <QString>
#include <QVariantList>

// A statement and its values. Every value from the user or the data is bound as a
// parameter ("?"), never spliced into the text, so quotes and percent signs in a
// search text neither break a statement nor change what it does.
//
// A statement names the data file its bare table names are in: the main content
// database unless `on` says otherwise. Running it moves `mainConnection` to that file
// first, so no caller has to remember where the connection was left.
//
// The text may use the forms the program's SQL is written in:
//  - "[@<file id>].<table>": a table of another data file (external reference);
//  - "select top n ...": the first n rows;
//  - "a order by x union b order by x": the combined rows, ordered by x;
//  - len(x), right(x, n).
struct Statement {
    Statement() = default;
    Statement(QString text, QVariantList values = {}) : sql(std::move(text)), params(std::move(values)) { }

    QString sql;
    QVariantList params;
    QString fileId = QStringLiteral("content");  // the data file it reads

    // The same statement on another data file.
    Statement on(const DataFile& file) const
    {
        Statement s = *this;
        s.fileId = file.id;
        return s;
    }

    // An editable statement: all columns of one table, plus the row identity that
    // lets a recordset update and delete the rows it read.
    static Statement forEdit(const QString& table, const QString& where = {}, const QVariantList& params = {});

    // The table an editable statement reads, or empty.
    QString editTable;
};

namespace sqldialect {

// Rewrites TOP n into LIMIT n and moves the ordering of " union " members behind
// the combined statement. Other text is left as it is.
QString translate(const QString& sql);

// A like pattern around the user's text, bound as a parameter: the text's own "%",
// "_" and "\" match themselves; characters no title holds are dropped first. The text
// is folded (see foldtext): the pattern is for the folded columns (`fname`, `mark`,
// `fsy`). Put `escape()` right after the "like ?" it serves; it
// is empty when the text needs no escaping (so that an index can serve a prefix).
struct LikePattern {
    QString pattern;
    QString literal;  // the text it matches, as it stands
    bool escaped = false;
    QString escape() const { return escaped ? QStringLiteral(" escape '\\'") : QString(); }
};
LikePattern contains(const QString& text);    // "%" + text + "%"
LikePattern startsWith(const QString& text);  // text + "%"
// The same without folding, for columns kept as typed (the search history).
LikePattern containsAsTyped(const QString& text);

}  // namespace sqldialect

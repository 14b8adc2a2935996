#pragma once

#include <QString>
#include <QVariantList>

// A statement and its values. Every value from the user or the data is bound as a
// parameter ("?"), never spliced into the text, so quotes and percent signs in a
// search text neither break a statement nor change what it does.
//
// The text may use the forms the program's SQL is written in:
//  - "[@<file id>].<table>": a table of another data file (external reference);
//  - "select top n ...": the first n rows;
//  - "a order by x union b order by x": the combined rows, ordered by x;
//  - len(x), right(x, n).
struct Statement {
    QString sql;
    QVariantList params;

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

// "%" + text + "%" for a like pattern whose text is bound as a parameter.
inline QString contains(const QString& text) { return QLatin1Char('%') + text + QLatin1Char('%'); }
inline QString startsWith(const QString& text) { return text + QLatin1Char('%'); }

}  // namespace sqldialect

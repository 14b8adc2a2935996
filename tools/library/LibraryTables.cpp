/*
 * Supplies the column list, insert statement and folded row values that the library writers share
 * for center tables.
 */
#include "library/LibraryTables.h"

#include "common/FoldText.h"
#include "data/Database.h"

#include <QSet>

namespace centerrows {

const QString& columns()
{
    static const QString c =
        QStringLiteral("xxbh text, name text, link text, eee integer, jbnr text, jbmc text, bz text, "
                       "bb text, nycd text, cc text, fname text, mark text");
    return c;
}

QString insert(const QString& table)
{
    return QStringLiteral("insert into %1 (xxbh, name, link, eee, jbnr, jbmc, bz, bb, nycd, cc, fname, mark) "
                          "values (?,?,?,?,?,?,?,?,?,?,?,?)")
        .arg(table);
}

QVariantList folded(QVariantList row)
{
    // The input's last value is mark; it is taken off, the folded name at index 1 is appended as
    // fname, then the folded mark, which gives the twelve values in columns() order; nulls stay
    // null.
    const QVariant mark = row.takeLast();
    row << (row.at(1).isNull() ? QVariant() : QVariant(foldtext::fold(row.at(1).toString())));
    row << (mark.isNull() ? QVariant() : QVariant(foldtext::fold(mark.toString())));
    return row;
}

}  // namespace centerrows

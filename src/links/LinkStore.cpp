/*
 * Reads and writes keyword links through a shared connection. Each family maps to its own data
 * file, and each keyword maps to one of 27 tables chosen by its first character. Lookups compare
 * whole values without ASCII case, with every value bound as a parameter. Writes that also change
 * a center's records list the main content file in linkConnection.transaction, so the link rows
 * and the record's own keyword column are written under one transaction.
 */
#include "links/LinkStore.h"

#include "common/FoldText.h"

#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/SharedConnection.h"
#include "data/Statement.h"

namespace linkstore {

namespace {

// The whole value, ASCII letters in any case, as like compared it: an equality needs
// no pattern, so a value of any length is found.
QString whole(const QString& column)
{
    return column + QStringLiteral(" = ? collate nocase");
}

// Maps each result row by position to a LinkRow. Columns must come in the order of linkColumns, so
// setx fills directoryTitle and xxbh fills code.
std::vector<LinkRow> linkRows(const QueryResult& r)
{
    std::vector<LinkRow> out;
    out.reserve(r.rows.size());
    for (const QVariantList& row : r.rows)
        out.push_back(
            {row.value(0).toString(), row.value(1).toString(), row.value(2).toString(), row.value(3).toString()});
    return out;
}

// This is the column order shared by every select and insert here, and linkRows depends on it.
const QString linkColumns = QStringLiteral("link, name, setx, xxbh");

// The center's table in the main content database, from the link file's handle.
QString recordTable(const Center* center)
{
    return datafiles::ref(datafiles::content(), center->table);
}

}  // namespace

const DataFile& fileOf(LinkFamily family)
{
    // Any value other than Technology, including Example, selects the example links file.
    return family == LinkFamily::Technology ? datafiles::linksTechnology() : datafiles::linksExample();
}

QString recordColumn(LinkFamily family)
{
    // As with fileOf, any family other than Technology gets jbnr.
    return family == LinkFamily::Technology ? QStringLiteral("jbmc") : QStringLiteral("jbnr");
}

const QStringList& tables()
{
    // The list is built once, on first call, in the order a to z and then otherqv; keywords()
    // reads the tables in this same order.
    static const QStringList names = [] {
        QStringList t;
        for (char c = 'a'; c <= 'z'; ++c)
            t << QString(QLatin1Char(c)) + QStringLiteral("qv");
        t << QStringLiteral("otherqv");
        return t;
    }();
    return names;
}

QString tableFor(const QString& text)
{
    // Only the first character decides. "Zebra" lowers to "zebra" and picks zqv, while "3d" and
    // the empty text pick otherqv. Non-ASCII letters fall outside 'a'..'z' and also go to otherqv.
    const QString t = text.toLower();
    if (!t.isEmpty() && t.at(0) >= QLatin1Char('a') && t.at(0) <= QLatin1Char('z'))
        return QString(t.at(0)) + QStringLiteral("qv");
    return QStringLiteral("otherqv");
}

QStringList keywords(SharedConnection& linkConnection, LinkFamily family)
{
    const DataFile& file = fileOf(family);
    QStringList out;
    // Every one of the 27 tables of the family's file is queried, one query per table.
    for (const QString& table : tables()) {
        // Grouping under nocase gives one row per keyword regardless of case, and min(link) picks
        // one spelling of it. For "Array" and "array", min gives "Array", because 'A' (65) sorts
        // before 'a' (97).
        const QueryResult r = linkConnection.query(Statement(QStringLiteral("select min(link) from ") + table
                                                             + QStringLiteral(" group by link collate nocase"))
                                                       .on(file));
        for (const QVariantList& row : r.rows) {
            const QString k = row.value(0).toString();
            // Empty keywords are dropped, so rows stored with a blank keyword never appear in the
            // list.
            if (!k.isEmpty())
                out << k;
        }
    }
    return out;
}

std::vector<LinkRow> rows(SharedConnection& linkConnection, LinkFamily family, const QString& keyword)
{
    // The table comes from the keyword itself, so a keyword only finds rows in the table named by
    // its own first character.
    return linkRows(linkConnection.query(Statement(QStringLiteral("select ") + linkColumns + QStringLiteral(" from ")
                                                       + tableFor(keyword) + QStringLiteral(" where ") + whole("link"),
                                                   {keyword})
                                             .on(fileOf(family))));
}

std::vector<LinkRow> rowsNamed(SharedConnection& linkConnection, LinkFamily family, const QString& keyword,
                               const QString& name)
{
    return linkRows(linkConnection.query(Statement(QStringLiteral("select ") + linkColumns + QStringLiteral(" from ")
                                                       + tableFor(keyword) + QStringLiteral(" where ") + whole("name"),
                                                   {name})
                                             .on(fileOf(family))));
}

void add(SharedConnection& linkConnection, LinkFamily family, const LinkRow& row, const Center* center)
{
    const DataFile& file = fileOf(family);
    // The content file is listed only when a center record is to be updated as well.
    std::vector<const DataFile*> reaching;
    if (center)
        reaching.push_back(&datafiles::content());
    linkConnection.transaction(file, reaching, [&] {
        if (center) {
            const QString column = recordColumn(family);
            // The center record whose xxbh equals row.code gets row.link in the family's column,
            // before the link row itself is inserted.
            linkConnection.execute(Statement(QStringLiteral("update ") + recordTable(center) + QStringLiteral(" set ")
                                                 + column + QStringLiteral(" = ? where ") + whole("xxbh"),
                                             {row.link, row.code})
                                       .on(file));
        }
        // The row goes into the table named by its keyword's first character, which is where
        // rows() will look for it.
        linkConnection.execute(Statement(QStringLiteral("insert into ") + tableFor(row.link) + QStringLiteral(" (")
                                             + linkColumns + QStringLiteral(") values (?, ?, ?, ?)"),
                                         {row.link, row.name, row.directoryTitle, row.code})
                                   .on(file));
    });
}

bool unlink(SharedConnection& linkConnection, LinkFamily family, const QString& keyword, const QString& name)
{
    const QString table = tableFor(keyword);
    // The subquery with limit 1 picks the rowid of a single matching row, so with two identical
    // links only one is deleted. The result is true when execute reports more than zero.
    return linkConnection.execute(Statement(QStringLiteral("delete from ") + table
                                                + QStringLiteral(" where rowid = (select rowid from ") + table
                                                + QStringLiteral(" where ") + whole("link") + QStringLiteral(" and ")
                                                + whole("name") + QStringLiteral(" limit 1)"),
                                            {keyword, name})
                                      .on(fileOf(family)))
        > 0;
}

RenameResult rename(SharedConnection& linkConnection, LinkFamily family, const QString& from, const QString& to,
                    const Center* center)
{
    const DataFile& file = fileOf(family);
    // Only the old keyword is trimmed for choosing its table; the queries below bind from and to
    // as given.
    const QString oldTable = tableFor(from.trimmed());
    const QString newTable = tableFor(to);
    RenameResult result = RenameResult::Renamed;
    // The content file is listed whatever center is, since the record update may follow.
    linkConnection.transaction(file, {&datafiles::content()}, [&] {
        // count returns how many rows in one table match a keyword as a whole value; a count(*)
        // query always yields exactly one row, so front() has a row to read.
        const auto count = [&](const QString& table, const QString& keyword) {
            return linkConnection
                .query(Statement(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ")
                                     + whole("link"),
                                 {keyword})
                           .on(file))
                .rows.front()
                .value(0)
                .toInt();
        };
        // An early return leaves only the lambda, so nothing is written in the transaction, and
        // the result tells the caller which case stopped it.
        if (count(oldTable, from) == 0) {
            result = RenameResult::NoRows;
            return;
        }
        // "array" to "Array" finds the old rows themselves: nothing to do.
        if (count(newTable, to) > 0) {
            result = RenameResult::TargetExists;
            return;
        }
        const QVariantList params = {to, from};
        // With the same initial, the rows are rewritten in place; "array" to "apple" stays in aqv.
        if (newTable == oldTable) {
            linkConnection.execute(Statement(QStringLiteral("update ") + oldTable
                                                 + QStringLiteral(" set link = ? where ") + whole("link")
                                                 + QStringLiteral(" and link <> ''"),
                                             params)
                                       .on(file));
        } else {
            // With a different initial, the rows are copied into the new table carrying the new
            // keyword, and then the old ones are deleted; "array" to "Vector" moves from aqv to
            // vqv.
            linkConnection.execute(Statement(QStringLiteral("insert into ") + newTable + QStringLiteral(" (")
                                                 + linkColumns + QStringLiteral(") select ?, name, setx, xxbh from ")
                                                 + oldTable + QStringLiteral(" where ") + whole("link")
                                                 + QStringLiteral(" and link <> ''"),
                                             params)
                                       .on(file));
            linkConnection.execute(
                Statement(QStringLiteral("delete from ") + oldTable + QStringLiteral(" where ") + whole("link"), {from})
                    .on(file));
        }
        // Records are matched on their own keyword column by from, as a whole value without case,
        // and set to to. An empty from skips this, so records with a blank keyword are left alone.
        if (center && !from.isEmpty()) {
            const QString column = recordColumn(family);
            linkConnection.execute(Statement(QStringLiteral("update ") + recordTable(center) + QStringLiteral(" set ")
                                                 + column + QStringLiteral(" = ? where ") + whole(column),
                                             params)
                                       .on(file));
        }
    });
    return result;
}

void remove(SharedConnection& linkConnection, LinkFamily family, const QString& typed, const Center* center)
{
    // The links and the records go by the same text: a blank typed after the keyword
    // must not blank the records while their links stay.
    const QString keyword = typed.trimmed();
    const DataFile& file = fileOf(family);
    linkConnection.transaction(file, {&datafiles::content()}, [&] {
        // Every row of the keyword is deleted, not only the first as in unlink.
        linkConnection.execute(
            Statement(QStringLiteral("delete from ") + tableFor(keyword) + QStringLiteral(" where ") + whole("link"),
                      {keyword})
                .on(file));
        if (center) {
            const QString column = recordColumn(family);
            linkConnection.execute(Statement(QStringLiteral("update ") + recordTable(center) + QStringLiteral(" set ")
                                                 + column + QStringLiteral(" = ' ' where ") + whole(column),
                                             {keyword})
                                       .on(file));
        }
    });
}

bool findRecord(SharedConnection& conn, const Center* center, const QString& code)
{
    // With no center there is no table to look in.
    if (!center)
        return false;
    const QueryResult r = conn.query(Statement(QStringLiteral("select name, xxbh, jbmc, jbnr from ") + center->table
                                                   + QStringLiteral(" where ") + whole("xxbh"),
                                               {code}));
    // Both zero rows and duplicate codes give false.
    return r.rows.size() == 1;
}

void setRecordField(SharedConnection& conn, const Center* center, const QString& code, const QString& column,
                    const QString& value)
{
    // A new title is searched by its folded form, kept beside it.
    const bool title = column == QLatin1String("name");
    conn.execute(Statement(QStringLiteral("update ") + center->table + QStringLiteral(" set ") + column
                               + (title ? QStringLiteral(" = ?, fname = ? where ") : QStringLiteral(" = ? where "))
                               + whole("xxbh"),
                           title ? QVariantList{value, foldtext::fold(value), code} : QVariantList{value, code}));
}

}  // namespace linkstore

/*
 * Builds the SQL statements that each window view reads, as ViewStatements whose optional members
 * are filled only where the view replaces what the view before it had. The per-tab spellings come
 * from the tableTexts rows, found by textsOf, and ofTable falls back to default spellings for a
 * table without a row. Table expressions come from the catalogue (tableExprOf, a track's
 * tableExpr, titleSearchTables). Every LIKE filter appends the pattern's escape clause and binds
 * the pattern as a parameter, once for each placeholder.
 */
#include "data/ViewStatements.h"

#include <QStringList>

namespace viewstatements {

namespace {

// These select heads differ only in spacing. ofTable picks one per tab through tableTexts and the
// other builders use them directly, so each statement text comes out exactly as spelt here.
const char* const twoBlanks = "select name,xxbh,link  from ";
const char* const threeBlanks = "select name,xxbh,link   from ";
const char* const spacedHead = "select  name  ,xxbh,link  from ";

// Each tab's texts, as the library has always spelt them.
struct TableTexts {
    const char* table;
    const char* directoryHead;
    const char* listHead;
    const char* order;  // of the directory
    const char* listTail;
    const char* sortedOrder;
};

// One row per tab, matched by exact table name. fazx, ymzx and gjzx sort their sorted list by link
// and the rest by name. spzx is the only row with a non-empty list tail, a single blank.
const TableTexts tableTexts[] = {
    {"jszx", spacedHead, twoBlanks, "  order by xxbh ", "", " order by name"},
    {"spzx", threeBlanks, threeBlanks, "  order by xxbh", " ", "  order by name"},
    {"slzx", threeBlanks, threeBlanks, "  order by xxbh", "", "  order by name"},
    {"xmzx", threeBlanks, threeBlanks, "  order by xxbh", "", " order by name"},
    {"fazx", threeBlanks, threeBlanks, " order by xxbh", "", " order by link"},
    {"jmzx", twoBlanks, twoBlanks, "   order by xxbh", "", "  order by name"},
    {"ymzx", threeBlanks, threeBlanks, " order by xxbh", "", " order by link"},
    {"gjzx", threeBlanks, threeBlanks, " order by xxbh", "", " order by link"},
};

// A linear search in which the first matching row wins. It gives nullptr for a table with no row,
// and ofTable then uses its defaults.
const TableTexts* textsOf(const QString& table)
{
    for (const TableTexts& t : tableTexts)
        if (table == QLatin1String(t.table))
            return &t;
    return nullptr;
}

}  // namespace

// For an unlisted table the directory is twoBlanks + expression + " order by xxbh", the list has
// no tail, and the sorted list ends in " order by name". For example, "spzx" gives the list
// "select name,xxbh,link   from " + expression + " ". shownTree and shownList are both the same
// all-column select.
ViewStatements ofTable(const QString& table)
{
    const TableTexts* t = textsOf(table);
    const QString from = catalogue::tableExprOf(table);
    const QString head = QString::fromLatin1(t ? t->listHead : twoBlanks);
    ViewStatements v;
    v.directory = Statement(QString::fromLatin1(t ? t->directoryHead : twoBlanks) + from
                            + QString::fromLatin1(t ? t->order : " order by xxbh"));
    v.list = Statement(head + from + QString::fromLatin1(t ? t->listTail : ""));
    v.sortedList = Statement(head + from + QString::fromLatin1(t ? t->sortedOrder : " order by name"));
    v.shownTree = Statement(QStringLiteral("select * from ") + from);
    v.shownList = v.shownTree;
    return v;
}

ViewStatements ofTrack(const Center& track)
{
    // The directory and the list bind prefix + "11" with no "%" appended, while shownTree binds
    // prefix + "%", which covers the whole branch. For prefix "A" these are "A11" and "A%".
    const QString firstHeading = track.prefix + QStringLiteral("11");
    ViewStatements v;
    v.directory = Statement(QString::fromLatin1(spacedHead) + track.tableExpr
                                + QStringLiteral(" where xxbh like ? order by xxbh "),
                            {firstHeading});
    v.list = Statement(QString::fromLatin1(twoBlanks) + track.tableExpr + QStringLiteral(" where xxbh like ?"),
                       {firstHeading});
    // sortedList reuses the text of the list assigned just above and appends the order, so
    // dereferencing the optional is defined here.
    v.sortedList = Statement(v.list->sql + QStringLiteral(" order by xxbh "), {firstHeading});
    v.shownTree = Statement(QStringLiteral("select * from ") + track.tableExpr + QStringLiteral(" where xxbh like ?"),
                            {track.prefix + QLatin1Char('%')});
    v.shownList = v.shownTree;
    return v;
}

ViewStatements allDirectories()
{
    ViewStatements v;
    // list and sortedList stay empty. The directory's union drops duplicate rows, while
    // shownTree's union all keeps every row of the four tables.
    v.directory = Statement(QStringLiteral("select name,xxbh,link from jszx order by xxbh union "
                                           "select name,xxbh,link from  slzx  order by xxbh union "
                                           "select name,xxbh,link from  xmzx order by xxbh union "
                                           "select name,xxbh,link from  fazx  order by xxbh"));
    v.shownTree = Statement(QStringLiteral("select * from jszx union all select * from slzx union all "
                                           "select * from xmzx union all select * from fazx"));
    v.shownList = v.shownTree;
    return v;
}

ViewStatements allTitles()
{
    ViewStatements v;
    // Only name and xxbh are read, from six tables. shownTree stays empty and only shownList is
    // set.
    v.directory = Statement(QStringLiteral("select name,xxbh from jszx order by name union "
                                           "select name,xxbh from  slzx  order by name union "
                                           "select name,xxbh from  xmzx order by name union "
                                           "select name,xxbh from  fazx  order by name union "
                                           "select name,xxbh from  spzx order by name union "
                                           "select name,xxbh from  jmzx order by name"));
    v.shownList =
        Statement(QStringLiteral("select * from jszx union all select * from slzx union all select * from xmzx "
                                 "union all select * from fazx union all select * from spzx union all "
                                 "select * from jmzx"));
    return v;
}

ViewStatements titleSearch(const QString& tableExpr, const sqldialect::LikePattern& like)
{
    ViewStatements v;
    // The directory and shownList filter on fname with the pattern. list and sortedList read the
    // whole table unfiltered, so they bind no parameters.
    v.directory = Statement(QString::fromLatin1(spacedHead) + tableExpr + QStringLiteral(" where  fname like ?")
                                + like.escape() + QStringLiteral(" order by xxbh "),
                            {like.pattern});
    v.list = Statement(QString::fromLatin1(twoBlanks) + tableExpr);
    v.sortedList = Statement(v.list->sql + QStringLiteral(" order by name"));
    v.shownList =
        Statement(QStringLiteral("select * from ") + tableExpr + QStringLiteral(" where fname like ?") + like.escape(),
                  {like.pattern});
    return v;
}

ViewStatements typeAhead(const sqldialect::LikePattern& like)
{
    // Six fixed heads with one placeholder each. params gets one copy of the pattern per head, six
    // in all, and shownList binds that same list.
    static const char* heads[6] = {
        "select name,xxbh from jszx  where fname like ?",  "select name,xxbh from  slzx   where fname like ?",
        "select name,xxbh from  xmzx  where fname like ?", "select name,xxbh from  fazx   where fname like ?",
        "select name,xxbh from  spzx  where fname like ?", "select name,xxbh from  jmzx  where fname like ?",
    };
    QStringList members;
    QVariantList params;
    for (const char* head : heads) {
        members << QString::fromLatin1(head) + like.escape() + QStringLiteral(" order by name");
        params << like.pattern;
    }
    QStringList shown;
    for (const QString& table : catalogue::titleSearchTables())
        shown << QStringLiteral("select * from ") + table + QStringLiteral(" where fname like ?") + like.escape();
    ViewStatements v;
    v.directory = Statement(members.join(QStringLiteral(" union ")), params);
    v.shownList = Statement(shown.join(QStringLiteral(" union all ")), params);
    return v;
}

ViewStatements labelSearch(const QString& table, const sqldialect::LikePattern& like)
{
    // Each statement has two placeholders, fname and mark, so the pattern is bound twice. The
    // directory and the tree also take rows where eee is null, and the list statements take only
    // rows where it is not null.
    const QVariantList twice = {like.pattern, like.pattern};
    ViewStatements v;
    v.directory = Statement(QStringLiteral("select distinct * from ") + table
                                + QStringLiteral("  where eee is null or  fname like ?") + like.escape()
                                + QStringLiteral(" or mark like ?") + like.escape() + QStringLiteral(" order by xxbh"),
                            twice);
    v.list =
        Statement(QString::fromLatin1(threeBlanks) + table + QStringLiteral(" where eee is not null and fname like ?")
                      + like.escape() + QStringLiteral(" or mark like ?") + like.escape(),
                  twice);
    v.shownTree =
        Statement(QStringLiteral("select * from ") + table + QStringLiteral(" where eee is null or fname like ?")
                      + like.escape() + QStringLiteral(" or mark like ?") + like.escape(),
                  twice);
    v.shownList =
        Statement(QStringLiteral("select * from ") + table + QStringLiteral(" where eee is not null and (fname like ?")
                      + like.escape() + QStringLiteral(" or mark like ?") + like.escape() + QLatin1Char(')'),
                  twice);
    return v;
}

ViewStatements wholeTable(const QString& tableExpr)
{
    ViewStatements v;
    // Only directory and shownList are set, with no filter and no order.
    v.directory = Statement(QStringLiteral(" select name,xxbh,link  from ") + tableExpr);
    v.shownList = Statement(QStringLiteral("select * from ") + tableExpr);
    return v;
}

Statement branch(const QString& tableExpr, const QString& codePrefix)
{
    // The prefix gets "%" appended, so "A1" binds "A1%" and matches every code that begins with
    // it.
    return Statement(QStringLiteral(" select  name  ,xxbh,link  from ") + tableExpr
                         + QStringLiteral(" where xxbh like ? order by xxbh"),
                     {codePrefix + QLatin1Char('%')});
}

Statement record(const Center& center, const QString& code)
{
    // An exact match on xxbh, with the code as the only parameter.
    return Statement(QStringLiteral("select * from ") + center.tableExpr + QStringLiteral("  where   xxbh=?"), {code});
}

}  // namespace viewstatements

/*
 * Lists, searches again and records past searches kept in the `howsearch` table of the
 * search-history database. fill queries the table by filter and order and formats each row through
 * header and row into fixed columns. It hands all rows to the history ResultRows in one setRows
 * call and keeps the full texts in state.historySearchTexts. Entry i of those texts belongs to
 * list row i+1, since row 0 is the header. open swaps the search row for the history bar and list.
 * searchAgain maps a double-clicked row back to its stored text, and record raises a text's count
 * or inserts it.
 */
#include "search/SearchHistory.h"

#include "common/ErrorLog.h"
#include "common/SearchText.h"
#include "common/TextCodec.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/SharedConnection.h"
#include "search/ResultList.h"
#include "search/SearchContext.h"
#include "search/TitleSearch.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"

namespace searchhistory {

// Row 0 of the history list, which is why searchAgain ignores k 0 and reads k-1.
QString header()
{
    return QStringLiteral("查询记录") + QStringLiteral("              次数 ") + QStringLiteral("最后查询时间");
}

// A count that is not a number, or is 0 or less, is shown as 1. Counts are padded to four digits,
// so 7 becomes "0007".
QString row(const QString& name, const QVariant& readCount, const QString& lastDate, bool byCount)
{
    bool isNumber = false;
    const int n = readCount.toString().toInt(&isNumber);
    const int count = isNumber && n > 0 ? n : 1;
    const QString countText = QStringLiteral("%1").arg(count, 4, 10, QLatin1Char('0'));
    // gbkWidth is the name's width in code page 936 bytes. A short name of width 10 gets 12
    // blanks, reaching column 22.
    const int width = textcodec::gbkWidth(name);
    if (width < 22)
        return name + QString(22 - width, QLatin1Char(' ')) + countText + QStringLiteral("   ") + lastDate;
    // A long name is cut to 21 characters, then shortened until its width is at most 18. For
    // example, 21 Chinese characters (width 42) end as 9 characters (width 18).
    QString cut = name.left(21);
    while (!cut.isEmpty() && textcodec::gbkWidth(cut) > 18)
        cut.chop(1);
    return cut + QStringLiteral("   ") + countText + (byCount ? QStringLiteral("   ") : QStringLiteral("    "))
        + lastDate;
}

// The filter becomes a LIKE pattern bound as a parameter, with its escape clause added to the
// text. The query is run on the history database.
void fill(SearchContext& c, const QString& filter, bool byCount)
{
    WindowState& s = c.state;
    const sqldialect::LikePattern like = sqldialect::containsAsTyped(filter);
    const Statement st =
        Statement(byCount ? QStringLiteral("select name,datehow,readhow from howsearch where name like  ?")
                          + like.escape() + QStringLiteral(" order by readhow desc")
                          : QStringLiteral("select name,datehow,readhow from howsearch   where name like  ?")
                          + like.escape() + QStringLiteral(" order by datehow desc,timehow desc"),
                  {like.pattern})
            .on(datafiles::history());
    // The shared recordset is closed before it is reopened. On a database error the failure is
    // logged, the recordset is closed, and the list is left untouched.
    try {
        s.sharedRows.close();
        s.sharedRows.open(c.mainConnection, st);
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("历史"), e.message());
        s.sharedRows.close();
        return;
    }
    Recordset& rs = s.sharedRows;
    // No match: the list and historySearchTexts keep their previous contents.
    if (rs.recordCount() < 1) {
        rs.close();
        return;
    }
    // The rows go into the list in one step: ten thousand single additions would
    // each tell the view.
    QStringList rows;
    QStringList names;
    rows.reserve(rs.recordCount() + 1);
    names.reserve(rs.recordCount());
    rows << header();
    // Column positions are looked up once, outside the row loop.
    const int cName = rs.column(QStringLiteral("name"));
    const int cDate = rs.column(QStringLiteral("datehow"));
    const int cCount = rs.column(QStringLiteral("readhow"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        names << rs.value(cName).toString();
        rows << row(names.last(), rs.value(cCount), rs.value(cDate).toString(), byCount);
    }
    rs.close();
    c.history.setRows(rows);
    // Replaced only after the rows are set, keeping the two index-aligned.
    s.historySearchTexts = std::move(names);
}

// Hides the search row, tree, result list, suggestions and option checks, then fills the list with
// the bar's current filter and order.
void open(SearchContext& c)
{
    ControlBoard& b = c.board;
    b.setVisible({ctl::searchBox, ctl::searchCommand, ctl::advancedCommand, ctl::tree, ctl::resultList,
                  ctl::resultScroller, ctl::suggestionList, ctl::leftSearchChecks[0], ctl::rightSearchChecks[0],
                  ctl::leftSearchChecks[1], ctl::rightSearchChecks[1], ctl::autoRunCommand},
                 false);
    b.show(ctl::historyFilterBar);
    b.show(ctl::historyList);
    titlesearch::markPanelCommand(c, ctl::historyCommand);
    fill(c, b.caption(ctl::historyFilterBox), b.isChecked(ctl::historyOrders[0]));
}

// k 0 (the header) and negative rows are ignored.
void searchAgain(SearchContext& c, int k, const QString& rowText)
{
    if (k <= 0)
        return;
    // The whole stored text, not the row's cut form nor its first word: "group by"
    // is searched as "group by" and counted on its own row.
    QString text = c.state.historySearchTexts.value(k - 1);
    // QStringList::value gives an empty string for an index out of range. In that case the first
    // word of the trimmed row is used, so "sql   0003 ..." gives "sql".
    if (text.isEmpty()) {
        const QString trimmed = searchtext::trimBlanks(rowText);
        text = trimmed.left(trimmed.indexOf(QLatin1Char(' ')) < 0 ? trimmed.size() : trimmed.indexOf(QLatin1Char(' ')));
    }
    ControlBoard& b = c.board;
    // The history list is hidden before the search, and the search row and result list are
    // restored after it.
    c.setSearchText(text);
    b.hide(ctl::historyList);
    titlesearch::search(c);
    b.hide(ctl::suggestionList);  // the suggestions the new text called up lie over the results
    titlesearch::markPanelCommand(c, ctl::listCommand);
    b.setVisible({ctl::searchCommand, ctl::advancedCommand, ctl::searchBox, ctl::resultList}, true);
    b.hide(ctl::historyFilterBar);
    c.state.leftPane = LeftPane::List;
}

// Text that is blank after cleaning is not written, and nothing is reported.
std::optional<WriteProblem> record(SharedConnection& conn, const QString& typed, const QDateTime& when)
{
    const QString text = searchtext::clean(typed);
    if (searchtext::trimBlanks(text).isEmpty())
        return std::nullopt;
    const QString date = when.date().toString(Qt::ISODate);
    const QString time = when.time().toString(QStringLiteral("HH:mm:ss"));
    try {
        const DataFile& history = datafiles::history();
        // The row is updated first, and a null count counts as 0. Only when no row changed is a
        // new row inserted with count 1, so a text recorded this way keeps one row.
        const int changed =
            conn.execute(Statement(QStringLiteral("update howsearch set readhow = coalesce(readhow, 0) + 1, "
                                                  "datehow = ?, timehow = ? where name = ?"),
                                   {date, time, text})
                             .on(history));
        if (changed == 0)
            conn.execute(
                Statement(QStringLiteral("insert into howsearch (name, datehow, readhow, timehow) values (?, ?, 1, ?)"),
                          {text, date, time})
                    .on(history));
    } catch (const DatabaseError& e) {
        // The problem is returned rather than thrown, so the caller's search goes on.
        return e.writeProblem();
    }
    return std::nullopt;
}

}  // namespace searchhistory

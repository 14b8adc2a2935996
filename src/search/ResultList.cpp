/*
 * Turns query rows into result records and into rows of the result list. ListRows forwards each
 * update to a RowList, counts it as a change, and switches between the list's own font and a fixed
 * font for column layouts.
 */
#include "search/ResultList.h"

#include "common/DisposeAside.h"
#include "common/Fonts.h"
#include "data/Recordset.h"
#include "data/SharedConnection.h"
#include "state/WindowState.h"

namespace resultlist {

namespace {

// A missing column raises a DatabaseError rather than returning -1.
int columnOf(const RowView& row, const QString& name)
{
    const int c = row.column(name);
    if (c < 0)
        throw DatabaseError(DatabaseError::Kind::Statement, QString(), QStringLiteral("记录集中没有字段 %1").arg(name));
    return c;
}

}  // namespace

void fill(WindowState& state, ResultRecords rows, ResultRows& list)
{
    const QStringList titles = resultrecords::titles(rows);
    // A long list that goes is let go aside.
    ResultRecords old = std::exchange(state.results, std::move(rows));
    if (old.size() > 1000)
        disposeaside::dispose(std::move(old));
    list.setRows(titles);
}

ResultRecords read(SharedConnection& conn, const Statement& st)
{
    ResultRecords rows;
    int cName = -1;
    int cCode = -1;
    conn.forEachRow(st, [&](const RowView& row) {
        // Columns are looked up once, from the first row. A statement that yields no rows never
        // looks them up.
        if (cName < 0) {
            cName = columnOf(row, QStringLiteral("name"));
            cCode = columnOf(row, QStringLiteral("xxbh"));
        }
        rows.push_back({row.text(cName), row.text(cCode)});
    });
    return rows;
}

void showResultRows(WindowState& state, Recordset& rs, ResultRows& list)
{
    const int cName = rs.column(QStringLiteral("name"));
    const int cCode = rs.column(QStringLiteral("xxbh"));
    ResultRecords rows;
    // recordCount is clamped at 0 so that a negative count cannot turn into a huge reserve.
    rows.reserve(size_t(std::max(0, rs.recordCount())));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.push_back({rs.value(cName).toString(), rs.value(cCode).toString()});
    fill(state, std::move(rows), list);
}

}  // namespace resultlist

#include "common/RowList.h"

ListRows::ListRows(RowList* list) : list_(list), flowing_(list->font())
{
}

void ListRows::clear()
{
    // The change count rises before each update, so an answer read for the earlier rows is
    // recognised as stale.
    changed();
    setColumns(false);
    list_->clear();
}

void ListRows::addRow(const QString& text)
{
    changed();
    list_->addRow(text);
}

void ListRows::setRows(const QStringList& rows)
{
    changed();
    setColumns(false);
    list_->setRows(rows);
}

void ListRows::showNothing(const QString& line)
{
    clear();
    list_->setEmptyLine(line);
}

void ListRows::setColumns(bool columns)
{
    // flowing_ holds the font the list had when ListRows was constructed. setFont is called only
    // when the font actually changes.
    const QFont font = columns ? fonts::fixedSong(9) : flowing_;
    if (list_->font() != font)
        list_->setFont(font);
}

void ListRows::setEmphasis(const QStringList& words)
{
    list_->setEmphasis(words);
}

int ListRows::count() const
{
    return list_->count();
}

#include "search/ResultList.h"

#include "data/Recordset.h"
#include "state/WindowState.h"

namespace resultlist {

void fill(WindowState& state, const QStringList& titles, const QStringList& codes, ResultRows& list)
{
    state.resultcount = int(titles.size());
    // Slots 0 to resultcount: the last one keeps whatever it held.
    state.resultcodes.resize(state.resultcount + 1);
    for (int i = 0; i < state.resultcount; ++i)
        state.resultcodes[i] = codes.at(i);
    list.setRows(titles);
}

void fillresultlist(WindowState& state, Recordset& rs, ResultRows& list)
{
    const int cName = rs.column(QStringLiteral("name"));
    const int cCode = rs.column(QStringLiteral("xxbh"));
    QStringList titles, codes;
    titles.reserve(rs.recordCount());
    codes.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        titles << rs.value(cName).toString();
        codes << rs.value(cCode).toString();
    }
    fill(state, titles, codes, list);
}

}  // namespace resultlist

#include "common/RowList.h"

void ListRows::clear()
{
    changed();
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
    list_->setRows(rows);
}

int ListRows::count() const
{
    return list_->count();
}

#include "search/ResultList.h"

#include "data/Recordset.h"
#include "shell/WindowState.h"

namespace resultlist {

void fillresultlist(WindowState& state, Recordset& rs, ResultRows& list)
{
    state.resultcount = rs.recordCount();
    // Slots 0 to resultcount: the last one keeps whatever it held.
    state.resultcodes.resize(state.resultcount + 1);
    list.clear();
    const int cName = rs.column(QStringLiteral("name"));
    const int cCode = rs.column(QStringLiteral("xxbh"));
    rs.moveFirst();
    for (int i = 0; i < state.resultcount; ++i) {
        list.addRow(rs.value(cName).toString());
        state.resultcodes[i] = rs.value(cCode).toString();
        if (!rs.eof())
            rs.moveNext();
    }
}

}  // namespace resultlist

#include <QListWidget>

void ListRows::clear()
{
    list_->clear();
}

void ListRows::addRow(const QString& text)
{
    list_->addItem(text);
}

int ListRows::count() const
{
    return list_->count();
}

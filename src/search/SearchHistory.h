#pragma once

#include "common/WriteProblem.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

class SharedConnection;
struct SearchContext;

// The search history: the texts searched for, with how often and when last, in
// `howsearch` of the search-history database; listed in `ctl::historyList` under the bar
// `ctl::historyFilterBar` (filter `ctl::historyFilterBox`, order `ctl::historyOrders`(0) "次数" / (1) "日期").
namespace searchhistory {

QString header();
// One list row: the name padded to 22 bytes of code page 936 (long names cut to
// 18 bytes), the count as "0000", the date.
QString row(const QString& name, const QVariant& readCount, const QString& lastDate, bool byCount);

// Fills the list with the texts containing `filter`; a filter that matches nothing
// leaves the list as it was. Moves the connection to the search-history database.
void fill(SearchContext& c, const QString& filter, bool byCount);

// "历史": the bar and the list instead of the search row and the result list, filled.
void open(SearchContext& c);

// Double click on row `k`: the text before the row's first blank is searched again.
void searchAgain(SearchContext& c, int k, const QString& rowText);

// Records a title search: one row per text, its count raised, date and time now.
// A failure does not stop the search; it gives why the row was not written.
std::optional<WriteProblem> record(SharedConnection& conn, const QString& text,
                                   const QDateTime& when = QDateTime::currentDateTime());

}  // namespace searchhistory

#pragma once

#include <QString>

struct SearchContext;

// Opening the records of the result list `ctl::resultList`.
namespace resultselection {

// Single click on row k. Returns the tooltip the list gets ("" when unchanged).
QString rowClicked(SearchContext& c, int k, const QString& rowText);
void rowDoubleClicked(SearchContext& c, int k, const QString& rowText, int rowCount);

}  // namespace resultselection

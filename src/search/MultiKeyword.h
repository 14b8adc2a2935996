#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

struct SearchContext;

// The multi-keyword panel `ctl::multiKeywordPanel` of the query center: three keyword boxes `ctl::multiKeyword1`,
// `ctl::multiKeyword2`, `ctl::multiKeyword3` joined by 与 (all must match) or 或 (one suffices), "查询" and
// "查看结果", and "返回查询界面" above it.
namespace multikeyword {

// The keywords combined from left to right, each 与 or 或 the one before it; empty
// keywords are left out. Each keyword matches the title, or with `allFields` the
// title or the content. Empty when no keyword is given.
struct Condition {
    QString sql;
    QVariantList params;
};
Condition combine(const QStringList& keywords, const std::vector<bool>& andBefore, bool allFields);

// "查询": the records of the checked centers that the keywords select, as a search
// tree (the directory panel command selected) or in the result list, not shown yet.
void query(SearchContext& c);
// "查看结果": the results in the left area.
void showResults(SearchContext& c);
// "返回查询界面": the query form again.
void backToForm(SearchContext& c);

}  // namespace multikeyword

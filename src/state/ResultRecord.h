#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One row of the result list: the text it shows, the record it opens, the title of
// the set (the top of the record's branch) where the search ranked by it, and for a
// row found by a name of an imported set, the place that name points at in the
// record's page. Set and place are empty where the search had none. A row without a
// code opens nothing (the line above the pages found by their text).
struct ResultRecord {
    QString title;
    QString code;
    QString set = {};
    QString anchor = {};
    QStringList words = {};  // a page found by its text: the words marked when it opens
    int occurrence = 0;      // and which place of the first word it opens at (from 0)

    bool operator==(const ResultRecord&) const = default;
};

using ResultRecords = std::vector<ResultRecord>;

namespace resultrecords {

// The record of row `row`; an empty one outside the rows.
const ResultRecord& at(const ResultRecords& records, int row);
// The rows' texts, in order.
QStringList titles(const ResultRecords& records);

}  // namespace resultrecords

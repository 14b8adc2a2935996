#pragma once

#include "data/Statement.h"
#include "state/ResultRecord.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class RowView;

// The search view's live list once the library holds imported sets: the titles of the
// centers and the names of the sets' indexes (see nameindex) that begin with the typed
// text, or whose qualified part does ("gather" finds asyncio.gather), ranked as a
// programmer looks for a name: the name itself, then names beginning with the text,
// then qualified parts; shorter names first; ties by set and title. Rows that would
// read the same say which set they come from (and, within one set, the record above).
namespace namesearch {

using RunRows = std::function<void(const Statement&, const std::function<void(const RowView&)>&)>;

// Between a row and the name of its set in rows that would read the same.
inline const QString setSeparator = QStringLiteral(" — ");

// The ranked list of `text`: the titles given (all those that begin with it, or the
// first ones in title order) and the names of the library. At most `limit` rows (-1:
// all). Names are read only when the library holds some (`hasNames`).
ResultRecords ranked(const RunRows& run, const QString& text, ResultRecords titles, qint64 limit);

// Titles of records by code, each read once (a set's title: of the code's first eight
// digits, the top of its branch).
class RecordTitles {
public:
    explicit RecordTitles(const RunRows& run) : run_(run) { }
    QString of(const QString& code);

private:
    const RunRows& run_;
    QHash<QString, QString> titles_;
};

// Whether the content file read by `run` holds names of imported sets.
bool hasNames(const RunRows& run);

// "搜索" over a center: `titles` (the records whose title holds the text, in code order)
// and the names of the center's sets that hold the text, in code order, each record's
// title before its names; rows that would read the same say their set.
ResultRecords withNamesHolding(const RunRows& run, const QString& text, const QString& centerPrefix,
                               ResultRecords titles);

}  // namespace namesearch

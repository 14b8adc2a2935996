/*
 * Lookup helpers over the result list's rows.
 */
#include "state/ResultRecord.h"

namespace resultrecords {

const ResultRecord& at(const ResultRecords& records, int row)
{
    static const ResultRecord none;
    // An out-of-range row, including -1, returns one shared static empty record, so callers always
    // get a valid reference.
    return row >= 0 && size_t(row) < records.size() ? records[size_t(row)] : none;
}

QStringList titles(const ResultRecords& records)
{
    QStringList out;
    out.reserve(qsizetype(records.size()));
    for (const ResultRecord& r : records)
        out << r.title;
    return out;
}

}  // namespace resultrecords
